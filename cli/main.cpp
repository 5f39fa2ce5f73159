// kestrova-cli: the batch front end.
int main() { return 0; }
