/*
 * Builds the usage and version texts. usage_text joins fixed lines, the kinds that hold several
 * questions, the --collect lines and one line per known file kind. usage_error appends this same
 * text to every refused command line.
 */
#include "app/common/usage.h"

#include "content/files/file_kind.h"

#include <algorithm>

namespace kiv::app {

std::string usage_text() {
    namespace files = content::files;
    std::string text =
        "Употреба:\n"
        "  kiv                 вграденият тест\n"
        "  kiv ФАЙЛ            тестът във ФАЙЛ\n"
        "  kiv --check ФАЙЛ    проверка на ФАЙЛ: кратък отчет или всяка грешка\n"
        "  kiv --convert ВХОД ИЗХОД\n"
        "                      тестът от ВХОД се записва като файл на Kiv (.kiv) в ИЗХОД;\n"
        "                      картините, които ВХОД носи в себе си, в нова папка\n"
        "                      до ИЗХОД, наречена на него\n"
        "  --question ИМЕ|N    с ФАЙЛ, --check или --convert: кой въпрос от файл\n"
        "                      " +
        files::kinds_with_questions("или") + " (по име или по номер от 1)\n" +
        "  --results ПАПКА     с ФАЙЛ или без файл: резултатът на всеки ученик се\n"
        "                      записва в ПАПКА (тя трябва да съществува)\n" +
        collect_usage_text() +
        "  kiv --help          този текст\n"
        "  kiv --version       версията на Kiv\n"
        "ФАЙЛ и ВХОД са от един от тези видове, познати по съдържанието:\n";
    for (const files::FileKindEntry& kind : files::file_kinds()) {
        std::string name(kind.usage_name);
        // Each name is padded with spaces to at least 20 bytes, always keeping one space after it:
        // a 7-byte name becomes 20 bytes, a 25-byte name 26.
        name.resize(std::max<std::size_t>(name.size() + 1, 20), ' ');
        text += "  " + name + std::string(kind.usage_text) + "\n";
    }
    return text;
}

std::string collect_usage_text() {
    return "  kiv --collect ПАПКА --test ФАЙЛ [--out ИЗХОД] [--outbox]\n"
           "                      резултатите в ПАПКА, оценени отново по теста във ФАЙЛ:\n"
           "                      attempts.csv, lines.csv и report.html в ИЗХОД (или тук);\n"
           "                      --outbox чете и записите, чакащи на този компютър\n";
}

std::string version_text() {
    // KIV_VERSION must be a string literal macro, pasted between the two literals at compile time.
    return "Kiv " KIV_VERSION "\n";
}

} // namespace kiv::app
