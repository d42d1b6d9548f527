// Data of drags: storage media, the memory stream, the format enumerator and the data object
// over bytes that carries drags from other programs.

#include <algorithm>
#include <cstring>

#include "platform/ole/DragDrop.h"

// ==== Storage media ===================================================================================
void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  // A stream is always released; a block belongs to the release object when there is one.
  if (medium->tymed == TYMED_ISTREAM && medium->pstm) medium->pstm->Release();
  if (medium->tymed == TYMED_HGLOBAL && !medium->pUnkForRelease) GlobalFree(medium->hGlobal);
  if (medium->pUnkForRelease) medium->pUnkForRelease->Release();
  *medium = STGMEDIUM{};
}

// ==== Stream over a memory block =========================================================================
namespace {

class THGlobalStream : public TUnknownImpl<IStream> {
public:
  THGlobalStream(HGLOBAL mem, bool owned) : mem_(mem), owned_(owned) {}

  HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    size_t size = GlobalSize(mem_);
    ULONG n = position_ >= size ? 0 : ULONG(std::min<uint64_t>(count, size - position_));
    if (n) {
      std::memcpy(buffer, static_cast<BYTE*>(GlobalLock(mem_)) + position_, n);
      GlobalUnlock(mem_);
    }
    position_ += n;
    if (read) *read = n;
    return S_OK;
  }

  HRESULT Write(const void* buffer, ULONG count, ULONG* written) override {
    if (!buffer && count) return STG_E_INVALIDPOINTER;
    if (position_ + count > GlobalSize(mem_) && !GlobalReAlloc(mem_, position_ + count, GMEM_MOVEABLE))
      return E_OUTOFMEMORY;
    if (count) {
      std::memcpy(static_cast<BYTE*>(GlobalLock(mem_)) + position_, buffer, count);
      GlobalUnlock(mem_);
    }
    position_ += count;
    if (written) *written = count;
    return S_OK;
  }

  HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPosition) override {
    int64_t base = origin == STREAM_SEEK_SET   ? 0
                   : origin == STREAM_SEEK_CUR ? int64_t(position_)
                   : origin == STREAM_SEEK_END ? int64_t(GlobalSize(mem_))
                                               : -1;
    if (base < 0 || base + move < 0) return STG_E_INVALIDFUNCTION;
    position_ = uint64_t(base + move);
    if (newPosition) *newPosition = position_;
    return S_OK;
  }

  HRESULT SetSize(uint64_t size) override { return GlobalReAlloc(mem_, size, GMEM_MOVEABLE) ? S_OK : E_OUTOFMEMORY; }

protected:
  ~THGlobalStream() override {
    if (owned_) GlobalFree(mem_);
  }

private:
  HGLOBAL mem_;
  bool owned_;
  uint64_t position_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL mem, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_INVALIDARG;
  *stream = nullptr;
  if (mem) {
    if (!GlobalLock(mem)) return E_INVALIDARG;  // not a live block
    GlobalUnlock(mem);
  } else if (!(mem = GlobalAlloc(GMEM_MOVEABLE, 0))) {
    return E_OUTOFMEMORY;
  }
  *stream = new THGlobalStream(mem, deleteOnRelease);
  (*stream)->AddRef();
  return S_OK;
}

// ==== Format enumerator ==================================================================================
namespace {

class TFormatEnumerator : public TUnknownImpl<IEnumFORMATETC> {
public:
  TFormatEnumerator(std::vector<FORMATETC> formats, size_t position)
      : formats_(std::move(formats)), position_(position) {}

  HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
    // Without a count to fill, only one record may be asked for.
    if (!formats || (!fetched && count != 1)) return E_INVALIDARG;
    ULONG n = ULONG(std::min<size_t>(count, formats_.size() - position_));
    std::copy_n(formats_.begin() + ptrdiff_t(position_), n, formats);
    position_ += n;
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG count) override {
    if (position_ + count > formats_.size()) return S_FALSE;
    position_ += count;
    return S_OK;
  }

  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }

  HRESULT Clone(IEnumFORMATETC** enumerator) override {
    if (!enumerator) return E_INVALIDARG;
    *enumerator = new TFormatEnumerator(formats_, position_);
    (*enumerator)->AddRef();
    return S_OK;
  }

private:
  std::vector<FORMATETC> formats_;
  size_t position_;
};

}  // namespace

HRESULT SHCreateStdEnumFmtEtc(UINT count, const FORMATETC* formats, IEnumFORMATETC** enumerator) {
  if (!enumerator || (count && !formats)) return E_INVALIDARG;
  *enumerator = new TFormatEnumerator(std::vector<FORMATETC>(formats, formats + count), 0);
  (*enumerator)->AddRef();
  return S_OK;
}

// ==== Data object over bytes ==============================================================================
namespace {

constexpr DWORD kStorages = TYMED_HGLOBAL | TYMED_ISTREAM;

HGLOBAL BlockWith(const std::vector<BYTE>& bytes) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (mem && !bytes.empty()) {
    std::memcpy(GlobalLock(mem), bytes.data(), bytes.size());
    GlobalUnlock(mem);
  }
  return mem;
}

class TBytesDataObject : public TUnknownImpl<IDataObject> {
public:
  explicit TBytesDataObject(const TDragFormats& formats) {
    for (const auto& [format, bytes] : formats.Standard) Add(format, bytes);
    for (const auto& [name, bytes] : formats.Registered) Add(RegisterClipboardFormat(name), bytes);
  }

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!medium) return E_INVALIDARG;
    const std::vector<BYTE>* bytes = nullptr;
    if (HRESULT hr = Find(format, &bytes); FAILED(hr)) return hr;
    HGLOBAL mem = BlockWith(*bytes);
    if (!mem) return E_OUTOFMEMORY;
    *medium = STGMEDIUM{};
    if (format->tymed & TYMED_HGLOBAL) {
      medium->tymed = TYMED_HGLOBAL;
      medium->hGlobal = mem;
      return S_OK;
    }
    if (HRESULT hr = CreateStreamOnHGlobal(mem, TRUE, &medium->pstm); FAILED(hr)) {
      GlobalFree(mem);
      return hr;
    }
    medium->tymed = TYMED_ISTREAM;
    return S_OK;
  }

  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }

  HRESULT QueryGetData(FORMATETC* format) override {
    const std::vector<BYTE>* bytes = nullptr;
    return Find(format, &bytes);
  }

  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
    if (!in || !out) return E_INVALIDARG;
    *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }

  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }

  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override {
    if (!enumerator) return E_INVALIDARG;
    *enumerator = nullptr;
    if (direction == DATADIR_SET) return E_NOTIMPL;
    if (direction != DATADIR_GET) return E_INVALIDARG;
    std::vector<FORMATETC> offered;
    for (const auto& [format, bytes] : formats_) offered.push_back(format);
    return SHCreateStdEnumFmtEtc(UINT(offered.size()), offered.data(), enumerator);
  }

  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** enumerator) override {
    if (enumerator) *enumerator = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

private:
  void Add(UINT format, const std::vector<BYTE>& bytes) {
    FORMATETC f;
    f.cfFormat = CLIPFORMAT(format);
    f.tymed = kStorages;
    formats_.emplace_back(f, bytes);
  }

  // The offered bytes for a request, or why there are none.
  HRESULT Find(const FORMATETC* format, const std::vector<BYTE>** bytes) const {
    if (!format) return E_INVALIDARG;
    auto it = std::find_if(formats_.begin(), formats_.end(),
                           [&](const auto& f) { return f.first.cfFormat == format->cfFormat; });
    if (it == formats_.end()) return DV_E_FORMATETC;
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (format->lindex != -1) return DV_E_LINDEX;
    if (!(format->tymed & kStorages)) return DV_E_TYMED;
    *bytes = &it->second;
    return S_OK;
  }

  std::vector<std::pair<FORMATETC, std::vector<BYTE>>> formats_;
};

// The bytes of a medium; false for storage other than a block or a stream.
bool BytesOf(const STGMEDIUM& medium, std::vector<BYTE>* bytes) {
  if (medium.tymed == TYMED_HGLOBAL) {
    size_t size = GlobalSize(medium.hGlobal);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(medium.hGlobal));
    if (!p) return false;
    bytes->assign(p, p + size);
    GlobalUnlock(medium.hGlobal);
    return true;
  }
  if (medium.tymed != TYMED_ISTREAM || !medium.pstm) return false;
  IStream* s = medium.pstm;
  uint64_t end = 0;
  if (FAILED(s->Seek(0, STREAM_SEEK_END, &end)) || FAILED(s->Seek(0, STREAM_SEEK_SET, nullptr))) return false;
  bytes->resize(size_t(end));
  ULONG read = 0;
  if (FAILED(s->Read(bytes->data(), ULONG(end), &read))) return false;
  bytes->resize(read);
  return true;
}

}  // namespace

TComPtr<IDataObject> CreateDataObject(const TDragFormats& formats) {
  return TComPtr<IDataObject>(new TBytesDataObject(formats));
}

TDragFormats DragFormatsOf(IDataObject* data) {
  TDragFormats out;
  IEnumFORMATETC* raw = nullptr;
  if (!data || FAILED(data->EnumFormatEtc(DATADIR_GET, &raw)) || !raw) return out;
  auto formats = TComPtr<IEnumFORMATETC>::Adopt(raw);
  FORMATETC f;
  while (formats->Next(1, &f, nullptr) == S_OK) {
    if (!(f.tymed & kStorages) || f.dwAspect != DVASPECT_CONTENT) continue;
    f.tymed = (f.tymed & TYMED_HGLOBAL) ? TYMED_HGLOBAL : TYMED_ISTREAM;
    STGMEDIUM medium;
    if (FAILED(data->GetData(&f, &medium))) continue;
    std::vector<BYTE> bytes;
    bool read = BytesOf(medium, &bytes);
    ReleaseStgMedium(&medium);
    if (!read) continue;
    String name;
    if (f.cfFormat >= 0xC000 && GetClipboardFormatName(f.cfFormat, &name))
      out.Registered[name] = std::move(bytes);
    else if (f.cfFormat < 0xC000)
      out.Standard[f.cfFormat] = std::move(bytes);
  }
  return out;
}
