/*
 * Reads an INI installation configuration through a FileSystem, parses it into a map from section
 * name to name/value pairs, then checks the [CryptLib1] and [TCryptLib] keys and copies them into
 * an InstallConfig. loadInstallConfig runs the steps in order (read, parse, check both keys) and
 * stops at the first failure. It fills the caller's config only when every step succeeded, so a
 * failed load leaves it as it was. installConfigCandidates builds the search order, and
 * findInstallConfig loads the first candidate that exists.
 */
#include "storage/install_config.h"

#include "model/base/codepage.h"
#include "model/base/text.h"

#include <map>

namespace kestrova {

namespace {

using Section = std::map<std::string, std::string>;

// Strips spaces, tabs and carriage returns from both ends, so CRLF files parse like LF ones. An
// all-blank line gives an empty view.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A value ends at a ';' that follows a blank (an inline comment); other ';' belong to it.
std::string_view withoutComment(std::string_view value) {
    // Starts at 1, so a ';' that opens the value ("a=;x") stays part of it. In "pa;ss ; note" only
    // the second ';' ends the value, leaving "pa;ss ", which the caller then trims.
    for (std::size_t i = 1; i < value.size(); ++i)
        if (value[i] == ';' && (value[i - 1] == ' ' || value[i - 1] == '\t'))
            return value.substr(0, i);
    return value;
}

Status invalid(const std::string& path, const std::string& what) {
    return Status::failure(StatusKind::Invalid,
                           cp("Ошибка в файле конфигурации ") + pathForMessage(path) + ": " + what);
}

// A repeated section header merges into the same map entry, and a repeated name inside a section
// overwrites its earlier value. Text after ']' on a header line is ignored.
Status parseIni(const std::string& path, std::string_view text,
                std::map<std::string, Section>& sections) {
    std::string current;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without '\n' takes the rest of the text and empties it, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string_view::npos)
                return invalid(path, cp("строка ") + integerText(lineNumber) +
                                         cp(": нет закрывающей скобки"));
            current = std::string(trimmed(line.substr(1, close - 1)));
            // Creates the section even when it has no entries, so readKey reports the missing
            // value rather than a missing section.
            sections[current];
            continue;
        }
        const auto equals = line.find('=');
        // A header like "[ ]" leaves `current` empty, so entries under it are rejected as if they
        // were outside any section.
        if (equals == std::string_view::npos || current.empty())
            return invalid(path, cp("строка ") + integerText(lineNumber) +
                                     cp(": ожидалось «имя=значение» внутри раздела"));
        sections[current][std::string(trimmed(line.substr(0, equals)))] =
            std::string(trimmed(withoutComment(line.substr(equals + 1))));
    }
    return Status::success();
}

Status readKey(const std::string& path, const std::map<std::string, Section>& sections,
               const std::string& name, bool sixDigitPassword, CryptKey& key) {
    const auto section = sections.find(name);
    if (section == sections.end()) return invalid(path, cp("нет раздела [") + name + "]");
    auto value = [&](const char* field) -> const std::string* {
        const auto it = section->second.find(field);
        return it == section->second.end() ? nullptr : &it->second;
    };
    const std::string where = "[" + name + "] ";
    const std::string* password = value("Password");
    if (!password) return invalid(path, cp("нет значения ") + where + "Password");
    // The length limit is checked on the converted string. A password that cannot be converted is
    // rejected with the same message.
    const auto converted = toCp1251(*password);
    if (!converted || converted->size() > TCryptLib::maxPasswordLength)
        return invalid(path, where + cp("Password: не более 12 символов Windows-1251"));
    // "012345" passes; "12345" or "12a456" fails.
    if (sixDigitPassword &&
        (converted->size() != 6 || converted->find_first_not_of("0123456789") != std::string::npos))
        return invalid(path, where + cp("Password: нужны шесть десятичных цифр"));
    // The key may be left partly filled when a later field fails. loadInstallConfig then discards
    // `loaded` without copying it.
    key.password = *converted;
    for (const char* field : {"AddKey", "MultKey"}) {
        const std::string* text = value(field);
        if (!text) return invalid(path, cp("нет значения ") + where + field);
        // A parse failure and a zero value are both rejected. The same loop body then fills addKey
        // or multKey, chosen by the field's name.
        const auto number = parseInteger(*text);
        if (!number || *number == 0)
            return invalid(path, where + field + cp(": нужно 32-битное целое число, не равное 0"));
        (std::string_view(field) == "AddKey" ? key.addKey : key.multKey) = *number;
    }
    return Status::success();
}

} // namespace

Status loadInstallConfig(const std::string& path, InstallConfig& config, FileSystem& fs) {
    std::string text;
    Status status = readWholeFile(fs, path, text);
    if (!status.ok()) return status;
    std::map<std::string, Section> sections;
    status = parseIni(path, text, sections);
    if (!status.ok()) return status;
    InstallConfig loaded;
    loaded.path = path;
    // [CryptLib1] is checked first, so its error is reported even when [TCryptLib] is also wrong.
    status = readKey(path, sections, "CryptLib1", false, loaded.cryptLib1);
    if (!status.ok()) return status;
    status = readKey(path, sections, "TCryptLib", true, loaded.componentDefaults);
    if (!status.ok()) return status;
    config = std::move(loaded);
    return Status::success();
}

std::vector<std::string> installConfigCandidates(const std::string& explicitPath,
                                                 const std::string& binaryFolder) {
    // An explicit path is the only candidate: no fallback is tried even when it does not exist.
    if (!explicitPath.empty()) return {explicitPath};
    const std::string system = std::string("/etc/kestrova/") + installConfigName;
    std::vector<std::string> candidates;
    if (!binaryFolder.empty()) candidates.push_back(binaryFolder + installConfigName);
    const std::string prefix = installPrefix(binaryFolder);
    // Skips the prefix candidate when it equals the system path. For example, prefix "/usr/" gives
    // "/etc/kestrova/kestrova.conf", which would otherwise be listed twice. An empty binaryFolder
    // gives no prefix.
    if (!prefix.empty() && prefixConfigFolder(prefix) + installConfigName != system)
        candidates.push_back(prefixConfigFolder(prefix) + installConfigName);
    candidates.push_back(system);
    return candidates;
}

Status findInstallConfig(const std::string& explicitPath, InstallConfig& config, FileSystem& fs) {
    const auto candidates = installConfigCandidates(explicitPath);
    for (const auto& candidate : candidates)
        if (fs.exists(candidate)) return loadInstallConfig(candidate, config, fs);
    std::string places;
    for (const auto& candidate : candidates)
        places += (places.empty() ? "" : ", ") + pathForMessage(candidate);
    return Status::failure(StatusKind::Io,
                           cp("Не найден файл конфигурации установки (искали: ") + places + ")");
}

} // namespace kestrova
