// The Qt front end held to the front-end contract (app/common/front_end.h):
// this file compiles only while every type and function the description
// names has the shape the contract asks for.
#include "app/qt/front_end.h"

#include "app/qt/error_box.h"
#include "app/qt/program.h"

#include <QMessageBox>
#include <QString>
#include <cstdio>
#include <type_traits>

namespace kiv::app {

static_assert(FrontEnd<QtFrontEnd>);
static_assert(std::is_base_of_v<BasicProgram<QtFrontEnd>, Program>);

void QtFrontEnd::tell(const std::string& sentence) {
    std::fputs((sentence + "\n").c_str(), stderr);
    if (error_box_can_be_answered())
        QMessageBox::information(nullptr, QStringLiteral("Kiv"), QString::fromStdString(sentence));
}

} // namespace kiv::app
