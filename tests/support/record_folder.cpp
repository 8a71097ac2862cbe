/*
 * Generates a reproducible class of attempts at a test and delivers each one through the real
 * results code. class_attempts seeds one Mersenne Twister and draws every learner's skill, line
 * order and wrong picks from it in sequence, so the same seed, test and learner count give the
 * same attempts. deliver_all writes the attempts one by one with a pass mark of 50 percent and
 * collects the paths that deliver reports.
 */
#include "support/record_folder.h"

#include "results/deliver.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace kiv::test_support {

namespace {

constexpr std::array<const char*, 12> first_names{"Мария",     "Иван",   "Елена",  "Георги",
                                                  "Десислава", "Никола", "Радост", "Калоян",
                                                  "Весела",    "Тодор",  "Йоана",  "Стефан"};
// Family names as men and as women bear them; the first names alternate.
constexpr std::array<std::array<const char*, 2>, 9> family_names{{{"Петрова", "Петров"},
                                                                  {"Димитрова", "Димитров"},
                                                                  {"Колева", "Колев"},
                                                                  {"Станева", "Станев"},
                                                                  {"Русева", "Русев"},
                                                                  {"Маркова", "Марков"},
                                                                  {"Христова", "Христов"},
                                                                  {"Пенева", "Пенев"},
                                                                  {"Ангелова", "Ангелов"}}};

} // namespace

std::vector<results::Attempt> class_attempts(const content::TestContent& test, int learners,
                                             unsigned seed) {
    std::mt19937 random(seed);
    // Combination k is treated as left phrase k with right phrase k, so pairs lines make a full
    // attempt.
    const int pairs = test.correct_combinations();
    const auto start =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 10} + std::chrono::hours{8};
    std::vector<results::Attempt> attempts;
    for (int i = 0; i < learners; ++i) {
        results::Attempt a;
        // The first name comes from i mod 12 and the family pair from i/3 mod 9, with its form
        // from i mod 2 to match the alternating first names; below 36 no two learners share a
        // name, and from 36 on the index is appended.
        a.learner.name =
            std::string(first_names[static_cast<std::size_t>(i) % first_names.size()]) + " " +
            family_names[static_cast<std::size_t>(i / 3) % family_names.size()]
                        [static_cast<std::size_t>(i % 2)];
        if (i >= static_cast<int>(first_names.size() * 3))
            a.learner.name += " " + std::to_string(i);
        a.learner.group = i % 2 == 0 ? "7а" : "7б";
        a.finished = i % 7 != 3;
        // Skill lies between 0.35 and 0.95, and a line is right when a uniform draw does not
        // exceed it.
        const double skill = 0.35 + 0.6 * std::uniform_real_distribution<double>(0, 1)(random);
        std::vector<int> order(static_cast<std::size_t>(pairs));
        for (int k = 0; k < pairs; ++k)
            order[static_cast<std::size_t>(k)] = k;
        std::shuffle(order.begin(), order.end(), random);
        std::vector<bool> used(static_cast<std::size_t>(test.Danni[1].count()), false);
        // An unfinished learner (i mod 7 equal to 3, so learners 3, 10, 17) draws only a third of
        // the pairs, for example 2 lines of 8.
        const int lines = a.finished ? pairs : pairs / 3;
        for (int n = 0; n < lines; ++n) {
            const int k = order[static_cast<std::size_t>(n)];
            int right = k;
            // A wrong pick also happens when the right partner is already taken; the candidates
            // are the unused right phrases other than k.
            if (std::uniform_real_distribution<double>(0, 1)(random) > skill ||
                used[static_cast<std::size_t>(right)]) {
                std::vector<int> free;
                for (int j = 0; j < test.Danni[1].count(); ++j)
                    if (!used[static_cast<std::size_t>(j)] && j != k)
                        free.push_back(j);
                if (!free.empty())
                    right = free[std::uniform_int_distribution<std::size_t>(0, free.size() -
                                                                                   1)(random)];
            }
            // With no free candidate the pick may still name a used phrase, and then the line is
            // skipped, so an attempt can hold fewer lines than planned.
            if (used[static_cast<std::size_t>(right)])
                continue;
            used[static_cast<std::size_t>(right)] = true;
            a.lines.push_back({test.Danni[0].text(k), test.Danni[1].text(right)});
        }
        // Learners start a minute apart and take 240 s plus 13 s per index plus 370 ms, so learner
        // 2 takes 266.37 s.
        a.shown = start + std::chrono::minutes{i};
        a.ended = a.shown + std::chrono::seconds{240 + 13 * i} + std::chrono::milliseconds{370};
        attempts.push_back(std::move(a));
    }
    return attempts;
}

std::vector<std::filesystem::path> deliver_all(const content::TestContent& test,
                                               const results::TestIdentity& identity,
                                               const std::vector<results::Attempt>& attempts,
                                               const std::filesystem::path& folder,
                                               const std::filesystem::path& outbox) {
    results::Settings settings;
    settings.folder = folder;
    settings.pass_percent = 50;
    std::vector<std::filesystem::path> paths;
    for (const results::Attempt& a : attempts)
        paths.push_back(results::deliver(test, identity, settings, a, outbox).path);
    return paths;
}

} // namespace kiv::test_support
