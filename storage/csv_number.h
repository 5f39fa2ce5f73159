#pragma once
// Numbers in a spreadsheet's cells as users type them: digits grouped by a blank, a no-break
// space or an apostrophe ("145 000,00", "1'250.5") or by the point or comma that is not the
// decimal point ("$1,250.50"), a currency sign or a unit at either end ("145 000 ₽", "12 кг",
// "15%" is 15), a leading "+" or "-". A cell where "," or "." could be the decimal point or a
// digit grouping alike ("1,250") is ambiguous unless its column or file says which it is.
// Texts are Windows-1251; UTF-8 cells with signs Windows-1251 lacks go through
// numberCellInCp1251 first.

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

struct CsvNumber {
    enum class Kind { None, Number, Ambiguous };
    Kind kind = Kind::None;
    double value = 0; // Number: the value; Ambiguous: the reading with `mark` grouping digits
    double decimalReading = 0; // Ambiguous: the reading with `mark` as the decimal point
    // Number: the decimal point this text shows for certain ("," or "."), 0 when it shows none;
    // Ambiguous: the mark that could be either.
    char mark = 0;
    bool number() const { return kind == Kind::Number; }
};

// Reads `text`; `decimalPoint` ("," or ".", 0 for neither) decides an ambiguous mark.
CsvNumber readCsvNumber(std::string_view text, char decimalPoint = 0);

// Whether `text` is a number in one reading or another (its decimal point aside).
bool looksLikeCsvNumber(std::string_view text);

// The reason an ambiguous number is refused, with both readings: "число «1,250» неоднозначно:
// это 1250 или 1,25".
std::string ambiguousNumberReason(std::string_view text, const CsvNumber& number);

// A UTF-8 cell that Windows-1251 cannot hold and that is a number with a sign Windows-1251
// lacks (the minus sign U+2212, a narrow or thin no-break space, "₽", "£", "¥"): the cell in
// Windows-1251 with the minus as "-", the spaces as no-break spaces and those currency signs
// dropped (and the blanks left at either end). nullopt when the cell is anything else.
std::optional<std::string> numberCellInCp1251(std::string_view utf8);

} // namespace kestrova
