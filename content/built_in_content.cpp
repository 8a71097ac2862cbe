#include "content/numbers.h"
#include "content/test_content.h"

#include <string>
#include <vector>

namespace kiv::content {
namespace {

// Trailing spaces, the Latin capital M of item 13 and the quotes of right
// phrase 1 are part of the phrases and must stay exactly as they are.
const std::vector<std::string> left_phrases = {
    "11 Януари", "04 Февруари ", "13 фувруари", "14 Февруари ", "21 Февруари ",
    "08 Март ",  "14 Март ",     "15 Март ",    "20 Март ",     "22 Март ",
    "27 Март ",  "01 Април ",    "12 Април ",   "22 Април ",    "29 Април ",
    "01 Май",    "07 Май",       "08 Май ",     "15 Май ",      "18 Май ",
    "31 Май ",   "01 Юни ",      "05 Юни ",     "24 Декември ", "25 Декември ",
};

const std::vector<std::string> right_phrases = {
    "Международен ден на думата \"Благодаря\"  ",
    "Международен ден за борба с рака ",
    "Международен ден на радиото",
    "Свети Валентин",
    "Международен ден на майчиния език",
    "Международен ден на жената",
    "Международен ден на числото Пи ",
    "Международен ден на потребителите ",
    "Международен ден на франкофонията ",
    "Международен ден на водата",
    "Международен ден на театъра",
    "Международен ден на хумора и шегата",
    "M" // Latin capital M
    "еждународен ден на авиацията и космонавтиката",
    "Международен ден на Земята",
    "Международен ден на танца",
    "Международен ден на труда",
    "Ден на радиото и телевизията ",
    "Международен ден на Червения кръст и Червения полумесец",
    "Международен ден на семейството",
    "Международен ден на музеите",
    "Международен ден без тютюнопушене",
    "Международен ден на детето",
    "Международен ден на околната среда",
    "Бъдни вечер",
    "Коледа",
};

const char* const address = "https://kiv.example.org";

std::string instruction_text() {
    const char* const lines[] = {
        "Това е релационен тест.",
        "Трябва да се подберат всички правилни комбинация от двойки изрази от лявото и ",
        "дясното списъчно поле.",
        "Не е задължително броят фрази в лявата част да е непременно равен на тези в ",
        "дясната част.",
        "При оценяване се отчита броя въведени верни комбинации съотнесени към общия ",
        "брой верни комбинации. Липсата на комбинация се отчита като грешен отговор",
    };
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> header_and_zeros(const char* header, int zeros) {
    std::vector<std::string> entries{header};
    entries.insert(entries.end(), static_cast<std::size_t>(zeros), "0");
    return entries;
}

TestContent make_built_in() {
    TestContent c;
    c.address = address;
    c.Danni[0] = TextList(left_phrases);
    c.Danni[1] = TextList(right_phrases);
    c.Danni[3] = TextList({std::string(address) + " Kiv по История Международни празници", "11250",
                           "120", "3135", "3360", "7175"});

    c.Otgowor[0] = TextList(header_and_zeros("Ima li obqsneniq", 41));
    for (int k = 1; k <= 30; ++k) {
        std::vector<std::string> lines{"Otgowor " + decimal(k)};
        for (int i = 1; i <= 19; ++i) {
            // Item 6's last line is "5", as the built-in list was written.
            lines.push_back(k == 6 && i == 19 ? std::string("5") : decimal(k));
        }
        c.Otgowor[static_cast<std::size_t>(k)] = TextList(std::move(lines));
    }

    c.Ukazanie = instruction_text();
    c.Spis_graf = TextList(header_and_zeros("Utochnenie dali ima grafika - 30 br", 34));
    return c;
}

} // namespace

const TestContent& built_in_content() {
    static const TestContent content = make_built_in();
    return content;
}

} // namespace kiv::content
