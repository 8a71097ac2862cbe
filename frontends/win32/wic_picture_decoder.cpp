#include "frontends/win32/wic_picture_decoder.h"

#include "platform/com_ptr.h"

#include <windows.h>
// The GUIDs of the decoders and pixel formats are defined here rather than
// taken from an import library.
#include <initguid.h>
#include <memory>
#include <wincodec.h>

namespace kiv::toolkit::win32 {
namespace {

// COM on this thread for the length of one decoding.
class ComScope {
public:
    ComScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        // S_FALSE (already initialised) is balanced too; a thread in the
        // other apartment kind keeps it and is not uninitialised.
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT m_result;
};

bool allowed_kind(const GUID& format) {
    return IsEqualGUID(format, GUID_ContainerFormatPng) ||
           IsEqualGUID(format, GUID_ContainerFormatJpeg) ||
           IsEqualGUID(format, GUID_ContainerFormatBmp) ||
           IsEqualGUID(format, GUID_ContainerFormatGif);
}

} // namespace

WicPictureDecoder::Result WicPictureDecoder::decode(std::span<const std::uint8_t> bytes,
                                                    std::int64_t max_pixels) const {
    Result r;
    if (bytes.empty() || bytes.size() > 0xFFFFFFFFu)
        return r;
    const ComScope com;
    platform::ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.put_void()))) {
        r.outcome = Outcome::Damaged; // no decoder at all: nothing can be shown
        return r;
    }
    platform::ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size())))) {
        r.outcome = Outcome::Damaged;
        return r;
    }
    platform::ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.put())))
        return r; // no decoder knows these bytes
    GUID format{};
    if (FAILED(decoder->GetContainerFormat(&format)) || !allowed_kind(format))
        return r;

    platform::ComPtr<IWICBitmapFrameDecode> frame;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetSize(&width, &height)) ||
        width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        r.outcome = Outcome::Damaged;
        return r;
    }
    r.width = static_cast<int>(width);
    r.height = static_cast<int>(height);
    if (std::int64_t{width} * height > max_pixels) {
        r.outcome = Outcome::TooManyPixels;
        return r;
    }

    platform::ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        r.outcome = Outcome::Damaged;
        return r;
    }
    auto picture = std::make_shared<base::Image>();
    picture->width = r.width;
    picture->height = r.height;
    picture->pixels.resize(static_cast<std::size_t>(width) * height);
    // B, G, R, A bytes are, read as a little-endian word, 0xAARRGGBB.
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(picture->pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(picture->pixels.data())))) {
        r.outcome = Outcome::Damaged;
        return r;
    }
    r.outcome = Outcome::Decoded;
    r.picture = std::move(picture);
    return r;
}

} // namespace kiv::toolkit::win32
