#pragma once
// The built program run as a teacher or a learner starts it, for the tests
// that need the whole process: its exit, its output, what it leaves on disk.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kiv::test_support {

struct KivRun {
    int exit_code = -1; // -1: it did not end within a minute; -2: it crashed
    QString out;
    QString err;
};

// `program` with `args` in `folder`, on the offscreen platform or with no
// display at all; `extra` is added to its environment. Qt's own warnings are
// silenced: what is left on standard error is Kiv's.
KivRun run_kiv_process(const QString& program, const QStringList& args, const QString& folder,
                       bool display, const QProcessEnvironment& extra = {});

} // namespace kiv::test_support
