/*
 * Subclasses a control's window so that each WM_GETOBJECT request for its client object gets a
 * wrapper around the standard object oleacc makes for that window. answer_accessible installs the
 * subclass procedure with a heap copy of the answers as its reference data. answer_get_object
 * builds a new AnsweringAccessible for each request and hands it out through LresultFromObject.
 * The wrapper asks the answers first for name, role and state, and passes every other IAccessible
 * call to the standard object. The heap answers are freed at WM_NCDESTROY, while each wrapper
 * keeps its own copy.
 */
#include "frontends/win32/accessible_answers.h"

#include <atomic>
#include <commctrl.h>
#include <memory>
#include <oleacc.h>

namespace kiv::toolkit::win32 {

// MinGW-w64's liboleacc.a defines IID_IAccessible with the wrong bytes.
const IID kAccessibleIid = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

namespace {

// The child a VARIANT names; none when it names no child by number.
std::optional<long> child_of(const VARIANT& child) {
    // Only a child given as a VT_I4 number counts. Any other variant type, such as VT_EMPTY,
    // leaves name, role and state to the standard object alone.
    if (child.vt != VT_I4)
        return std::nullopt;
    return child.lVal;
}

// The standard object, with the name, role and state answered by the control
// where it has an answer; everything else (place, focus, default action, the
// hierarchy) is the standard object's.
class AnsweringAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to standard, which the destructor releases, and copies the
    // answers into the wrapper.
    AnsweringAccessible(IAccessible* standard, const AccessibleAnswers& answers)
        : m_standard(standard), m_answers(answers) {}
    AnsweringAccessible(const AnsweringAccessible&) = delete;
    AnsweringAccessible& operator=(const AnsweringAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        // IDispatch and IUnknown get the same pointer, since IAccessible derives from IDispatch.
        // The reference added here is the caller's to release.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == kAccessibleIid) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The result comes from the decrement itself rather than a later read of m_references,
        // because the object is already deleted when the count reaches zero.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: no type information; MSAA clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: the control's own answers first
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // A name is asked for only for a numbered child with a name function set. Example: for a
        // list, child 1 is row 0 and gets that row's answer if the function has one. A nullopt
        // answer sends the query to the standard object.
        const std::optional<long> which = child_of(child);
        std::optional<std::wstring> answer;
        if (which && m_answers.name)
            answer = m_answers.name(*which);
        if (!answer)
            return m_standard->get_accName(child, name);
        if (name == nullptr)
            return E_POINTER;
        *name = SysAllocStringLen(answer->data(), static_cast<UINT>(answer->size()));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        const std::optional<long> which = child_of(child);
        std::optional<long> answer;
        if (which && m_answers.role)
            answer = m_answers.role(*which);
        if (!answer)
            return m_standard->get_accRole(child, role);
        if (role == nullptr)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = *answer;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // Unlike name and role, state always asks the standard object first, because the answer
        // function is handed the standard state to build on.
        const HRESULT result = m_standard->get_accState(child, state);
        const std::optional<long> which = child_of(child);
        if (!which || !m_answers.state || state == nullptr)
            return result;
        // A failed call or a non-numeric result counts as 0. Example: a standard VT_I4 state of 64
        // is passed on as 64. A standard failure passes 0, and the answer then turns the call into
        // S_OK.
        const long standard = SUCCEEDED(result) && state->vt == VT_I4 ? state->lVal : 0;
        // A variant the standard object left failed, or holding another type, is reset before it
        // is written as a number.
        if (FAILED(result) || state->vt != VT_I4)
            VariantInit(state);
        state->vt = VT_I4;
        state->lVal = m_answers.state(*which, standard);
        return S_OK;
    }

    // IAccessible: the standard object's answers
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_standard->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return m_standard->get_accChildCount(count);
    }
    // A child fetched here is the standard object's own, not wrapped, so it does not carry these
    // answers.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
        return m_standard->get_accChild(child, dispatch);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return m_standard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return m_standard->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return m_standard->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_standard->put_accValue(child, value);
    }

private:
    // The destructor is private so that only Release can delete the object. It drops the standard
    // object's reference taken over in the constructor.
    ~AnsweringAccessible() { m_standard->Release(); }

    IAccessible* m_standard;
    // A copy: a client may keep the object after the window has gone.
    AccessibleAnswers m_answers;
    // The count starts at one for the creator. answer_get_object gives that reference back once
    // LresultFromObject has taken its own.
    std::atomic<ULONG> m_references{1};
};

// data is the AccessibleAnswers that answer_accessible allocated. It is shared by every
// WM_GETOBJECT on this window until WM_NCDESTROY.
LRESULT CALLBACK answer_get_object(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR /*id*/, DWORD_PTR data) {
    auto* answers = reinterpret_cast<AccessibleAnswers*>(data);
    switch (message) {
    case WM_GETOBJECT:
        // Only the client object is replaced; other object ids go on to the default procedure. The
        // cast compares just the low 32 bits of lparam, which carry the object id.
        if (static_cast<LONG>(lparam) == OBJID_CLIENT) {
            IAccessible* standard = nullptr;
            if (SUCCEEDED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, kAccessibleIid,
                                                    reinterpret_cast<void**>(&standard))) &&
                standard != nullptr) {
                // Each request gets a fresh wrapper holding its own copy of the answers, so it
                // does not depend on the heap copy outliving it.
                auto* object = new AnsweringAccessible(standard, *answers);
                const LRESULT result = LresultFromObject(kAccessibleIid, wparam, object);
                // LresultFromObject keeps its own reference, so the creator's is dropped here. If
                // that call took none, this Release deletes the wrapper.
                object->Release();
                return result;
            }
        }
        // If the standard object cannot be made, the message goes on to DefSubclassProc.
        break;
    case WM_NCDESTROY:
        // The subclass is removed with the same procedure and id it was installed with. The
        // answers are freed because WM_NCDESTROY is the window's last message; wrappers already
        // handed out keep their own copies.
        RemoveWindowSubclass(hwnd, &answer_get_object, 0);
        delete answers;
        break;
    default:
        break;
    }
    // Every message not answered above reaches the next procedure in the subclass chain.
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

} // namespace

// The answers move to the heap. Ownership passes to the subclass only if SetWindowSubclass
// succeeds; otherwise the unique_ptr frees them and the control keeps only its standard object.
void answer_accessible(HWND control, AccessibleAnswers answers) {
    auto owned = std::make_unique<AccessibleAnswers>(std::move(answers));
    if (SetWindowSubclass(control, &answer_get_object, 0, reinterpret_cast<DWORD_PTR>(owned.get())))
        owned.release();
}

} // namespace kiv::toolkit::win32
