/*
 * Starts, looks up and ends the real program for a Qt test. Every start ends the previous program
 * first, and a launch fails the test when the main window is not exposed.
 */
#include "support/qt_program.h"

#include "platform/collation.h"

#include <QApplication>
#include <QTest>
#include <utility>

namespace kiv::test_support {

void QtProgram::prepare_application() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    platform::set_collation_locale("bg");
}

void QtProgram::start(const content::TestContent& content) {
    end();
    launch(content);
}

void QtProgram::start_owning(content::TestContent content) {
    end();
    m_owned_content = std::make_unique<content::TestContent>(std::move(content));
    launch(*m_owned_content);
}

void QtProgram::launch(const content::TestContent& content) {
    m_program = std::make_unique<app::Program>(content);
    QVERIFY(QTest::qWaitForWindowExposed(&view()));
}

void QtProgram::end() {
    m_program.reset();
    m_owned_content.reset();
    // Delivers pending deferred deletions now, so objects scheduled with deleteLater are gone
    // before end returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

toolkit::qt::WindowView* QtProgram::view_of(const toolkit::Window* window) const {
    // A null window gives null without touching the program.
    return window ? m_program->desktop().view(*window) : nullptr;
}

} // namespace kiv::test_support
