#pragma once
// The bar window's one object for the platform's OLE drag and drop: drop target, drop source and
// data object offering the "Zembar Reference" and "Zembar Resource" formats.

#include <vector>

#include "controls/navbar/Zembar.h"

// The registered identifiers of the two formats.
CLIPFORMAT fepResourceFormat();
CLIPFORMAT fepReferenceFormat();

// An ordered list of format records; an index outside the list raises EListError.
class TfepFormatEtcList {
public:
  const FORMATETC& GetItem(Integer Index) const;
  void SetItem(Integer Index, const FORMATETC& Value);
  Integer GetCount() const { return Integer(items_.size()); }
  Integer Add(const FORMATETC& Value);
  void Clear() { items_.clear(); }

private:
  void CheckIndex(Integer Index) const;
  std::vector<FORMATETC> items_;
};

class TfepEnumFormatEtc : public TUnknownImpl<IEnumFORMATETC> {
public:
  explicit TfepEnumFormatEtc(TfepFormatEtcList List) : list_(std::move(List)) {}
  HRESULT Next(ULONG Count, FORMATETC* Formats, ULONG* Fetched) override;
  HRESULT Skip(ULONG Count) override;
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** Enumerator) override;

private:
  TfepFormatEtcList list_;
  Integer position_ = 0;
};

class TfepDragDropManager : public TUnknownImpl<IDropTarget, IDropSource, IDataObject> {
public:
  explicit TfepDragDropManager(TZembar* Bar);
  void BuildFormatList();
  // The bar has gone: every later call is refused.
  void Detach() { bar_ = nullptr; }
  TZembar* GetSourceBar() const { return sourceBar_; }
  // The bar of this process that runs the drag the data belongs to, or nil.
  static TZembar* SourceBarOf(IDataObject* DataObject);
  uint32_t Release() override;

  // IDropTarget
  HRESULT DragEnter(IDataObject* Data, DWORD KeyState, POINT Pt, DWORD* Effect) override;
  HRESULT DragOver(DWORD KeyState, POINT Pt, DWORD* Effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* Data, DWORD KeyState, POINT Pt, DWORD* Effect) override;
  // IDropSource
  HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) override;
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
  // IDataObject
  HRESULT GetData(FORMATETC* Format, STGMEDIUM* Medium) override;
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* Format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return DATA_S_SAMEFORMATETC; }
  HRESULT SetData(FORMATETC* Format, STGMEDIUM* Medium, BOOL Release) override;
  HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enumerator) override;
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumDAdvise(IEnumSTATDATA** Enumerator) override {
    if (Enumerator) *Enumerator = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

protected:
  virtual HRESULT RenderData(const FORMATETC& Request, STGMEDIUM& Medium);

private:
  TZembar* bar_;
  TfepFormatEtcList formats_;
  TZembar* sourceBar_ = nullptr;
};
