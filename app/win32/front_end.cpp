// The Windows front end held to the front-end contract
// (app/common/front_end.h): this file compiles only while every type and
// function the description names has the shape the contract asks for.
#include "app/win32/front_end.h"

#include "app/win32/console.h"
#include "app/win32/program.h"
#include "platform/utf16.h"

#include <type_traits>
#include <windows.h>

namespace kiv::app {

static_assert(FrontEnd<Win32FrontEnd>);
static_assert(std::is_base_of_v<BasicProgram<Win32FrontEnd>, Program>);

void Win32FrontEnd::tell(const std::string& sentence) {
    if (!write_out(sentence + "\n", true))
        MessageBoxW(nullptr, platform::widen(sentence).c_str(), L"Kiv", MB_OK | MB_ICONINFORMATION);
}

} // namespace kiv::app
