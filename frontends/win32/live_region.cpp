/*
 * Lets a label speak to screen readers: make_live_region sets a polite live setting on the label's
 * window through a COM object, and announce speaks a text from that label. announce first tries UI
 * Automation's notification event, whose two functions are looked up once from a DLL. When they
 * are absent or the event fails, it raises a live-region WinEvent on the label instead.
 * make_live_region depends on COM being usable on the calling thread, and it returns quietly when
 * the object cannot be created.
 */
#include "frontends/win32/live_region.h"

// clang-format off
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>
#include <uiautomationcore.h>
// clang-format on

namespace kiv::toolkit::win32 {
namespace {

// From the Windows SDK's UIAutomationCoreApi.h (Windows 10 1709), which
// mingw-w64's headers lack.
enum NotificationKind { NotificationKind_ActionCompleted = 2 };
// Only the enum values this file passes are declared.
enum NotificationProcessing { NotificationProcessing_ImportantMostRecent = 1 };
using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, NotificationKind,
                                           NotificationProcessing, BSTR, BSTR);
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

// {C12BCD8E-2A8E-4950-8AE7-3625111D58EB}, LiveSetting_Property_GUID
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr GUID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kAccPropServicesIid = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr long kPolite = 1;

// Both pointers stay null when the DLL or either export is missing.
struct Uia {
    RaiseNotification raise = nullptr;
    HostProviderFromHwnd host_provider = nullptr;
};

const Uia& uia() {
    // Looked up once; the DLL is never freed, so the pointers stay valid for the life of the
    // program.
    static const Uia found = [] {
        Uia u;
        // Looked up, never linked: Windows before 10 1709 (and Wine) lacks it.
        if (const HMODULE dll = LoadLibraryW(L"uiautomationcore.dll")) {
            u.raise = reinterpret_cast<RaiseNotification>(
                reinterpret_cast<void*>(GetProcAddress(dll, "UiaRaiseNotificationEvent")));
            u.host_provider = reinterpret_cast<HostProviderFromHwnd>(
                reinterpret_cast<void*>(GetProcAddress(dll, "UiaHostProviderFromHwnd")));
        }
        return u;
    }();
    return found;
}

// False means nothing was said, so the caller falls back to the WinEvent.
bool raise_notification(HWND label, const std::wstring& text) {
    const Uia& u = uia();
    if (!u.raise || !u.host_provider)
        return false;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(u.host_provider(label, &provider)) || !provider)
        return false;
    // Length-counted, so the whole wstring is copied.
    BSTR said = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"kiv.status");
    const HRESULT hr = u.raise(provider, NotificationKind_ActionCompleted,
                               NotificationProcessing_ImportantMostRecent, said, activity);
    SysFreeString(activity);
    SysFreeString(said);
    // Both strings and the provider reference are given back whether or not the raise succeeded.
    provider->Release();
    return SUCCEEDED(hr);
}

} // namespace

void make_live_region(HWND label) {
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                kAccPropServicesIid, reinterpret_cast<void**>(&services))) ||
        !services)
        return;
    // The live setting is passed as a 4-byte integer VARIANT.
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    // Set on the label's client object; a failure here is ignored, and the label simply stays an
    // ordinary one.
    services->SetHwndProp(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                          kLiveSettingProperty, polite);
    services->Release();
}

void announce(HWND label, const std::wstring& text) {
    // Empty text or a hidden label says nothing.
    if (text.empty() || !IsWindowVisible(label))
        return;
    if (!raise_notification(label, text))
        NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, label, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace kiv::toolkit::win32
