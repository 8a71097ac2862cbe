#include "frontends/win32/accessible_answers.h"
#include "frontends/win32/control_view.h"
#include "frontends/win32/dpi.h"
#include "platform/utf16.h"
#include "toolkit/picture_box.h"
#include "toolkit/picture_fit.h"

#include <algorithm>
#include <oleacc.h>
#include <vector>

namespace kiv::toolkit::win32 {
namespace {

// Draws the picture unscaled in logical pixels at `at` (a place inside the
// box), cut off at the box's edges. Transparent parts show the box's
// background; the blend is done here because user32 and gdi32 draw opaque.
void draw_picture(HDC dc, const RECT& box, POINT at, const Image& image, COLORREF background,
                  int dpi) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height)
        return;
    const std::uint32_t* pixels = image.pixels.data();
    std::vector<std::uint32_t> blended;
    const bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(),
                                    [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    if (!opaque) {
        const std::uint32_t br = GetRValue(background), bg = GetGValue(background),
                            bb = GetBValue(background);
        blended.reserve(image.pixels.size());
        for (std::uint32_t p : image.pixels) {
            const std::uint32_t a = p >> 24;
            auto mix = [a](std::uint32_t fore, std::uint32_t back) {
                return (fore * a + back * (255 - a) + 127) / 255;
            };
            blended.push_back(0xFF000000u | mix((p >> 16) & 0xFF, br) << 16 |
                              mix((p >> 8) & 0xFF, bg) << 8 | mix(p & 0xFF, bb));
        }
        pixels = blended.data();
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height; // rows top to bottom, as the image holds them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    if (dpi == standard_dpi) {
        SetDIBitsToDevice(dc, at.x, at.y, static_cast<DWORD>(image.width),
                          static_cast<DWORD>(image.height), 0, 0, 0,
                          static_cast<UINT>(image.height), pixels, &info, DIB_RGB_COLORS);
    } else {
        // A logical pixel covers more than one device pixel on a high-DPI
        // screen.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, at.x, at.y, image.width * dpi / standard_dpi,
                      image.height * dpi / standard_dpi, 0, 0, image.width, image.height, pixels,
                      &info, DIB_RGB_COLORS, SRCCOPY);
    }
    RestoreDC(dc, saved);
}

bool modifier_down() {
    return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

// The picture area is a Tab stop, and a learner on the keyboard opens the
// enlarged view from it as a click does: Space here, Enter through the
// window. A static control has no key of its own, so Space becomes the
// click the control reports for the mouse.
LRESULT CALLBACK press_on_space(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    switch (message) {
    case WM_KEYDOWN:
        // Bit 30: the key was down already; a held key presses once.
        if (wparam == VK_SPACE && (lparam & (1L << 30)) == 0 && !modifier_down()) {
            SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), STN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &press_on_space, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

class PictureBoxView final : public ControlView {
public:
    using ControlView::ControlView;

    void command(int code) override {
        if (code == STN_CLICKED)
            picture_box().click_by_user();
    }

    void enter_pressed() override {
        if (!modifier_down())
            picture_box().click_by_user();
    }

    bool draw(const DRAWITEMSTRUCT& item) override {
        FillRect(item.hDC, &item.rcItem, host().brush(background()));
        const Picture& picture = picture_box().picture();
        if (!picture)
            return true;
        const int dpi = host().dpi();
        const RECT& box = item.rcItem;
        // In the screen's pixels: a logical pixel covers dpi / 96 of them.
        const Rect place = picture_place(picture_box().fit(), picture->width * dpi / standard_dpi,
                                         picture->height * dpi / standard_dpi, box.right - box.left,
                                         box.bottom - box.top);
        const POINT at{box.left + place.left, box.top + place.top};
        if (place.width >= picture->width * dpi / standard_dpi) {
            draw_picture(item.hDC, box, at, *picture, background(), dpi);
            return true;
        }
        // Scaled down once for this size, averaging what each pixel covers:
        // GDI's own stretching drops rows and columns.
        if (m_shrunk_from != picture || m_shrunk.width != place.width ||
            m_shrunk.height != place.height) {
            m_shrunk = shrink_image(*picture, place.width, place.height);
            m_shrunk_from = picture;
        }
        draw_picture(item.hDC, box, at, m_shrunk, background(), standard_dpi);
        return true;
    }

private:
    PictureBox& picture_box() const { return static_cast<PictureBox&>(model()); }

    Image m_shrunk;
    Picture m_shrunk_from;

    NativeClass native_class() const override {
        return {L"STATIC", SS_OWNERDRAW | SS_NOTIFY, WS_EX_CLIENTEDGE, true, false, true};
    }

    void initialise() override {
        SetWindowSubclass(hwnd(), &press_on_space, 0, 0);
        // A static control is read as text: a picture box is a picture, by
        // its name.
        AccessibleAnswers answers;
        answers.name = [name = platform::widen(model().accessible_name())](
                           long child) -> std::optional<std::wstring> {
            if (child != CHILDID_SELF || name.empty())
                return std::nullopt;
            return name;
        };
        answers.role = [](long child) -> std::optional<long> {
            if (child != CHILDID_SELF)
                return std::nullopt;
            return ROLE_SYSTEM_GRAPHIC;
        };
        answer_accessible(hwnd(), std::move(answers));
    }

    void property_changed(Property p) override {
        if (p == Property::Graphic) {
            m_shrunk = {};
            m_shrunk_from = nullptr;
            InvalidateRect(hwnd(), nullptr, TRUE);
        }
    }

    COLORREF default_background() const override { return GetSysColor(COLOR_BTNFACE); }
};

} // namespace

std::unique_ptr<ControlView> make_view(PictureBox& model, ViewHost& host, int id) {
    return std::make_unique<PictureBoxView>(model, host, id);
}

} // namespace kiv::toolkit::win32
