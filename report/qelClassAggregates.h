#pragma once
// Totals over the rows of data bands: the SUM, AVG, MIN, MAX and COUNT calls that text objects in
// footers, group footers, the page footer, the column footer and the report summary hold. The
// value cannot be computed when the footer prints, so the calls are found in the design before a
// run and each collects its values while the rows are output; the footer's text then reads the
// collected value back through the script's macro functions of the same names.

#include <memory>
#include <vector>

#include "report/qelClassComponents.h"

class TqelDataBand;
class TqelReportPage;
class TqelCustomMemoView;

enum TqelAggregateKind { akSum, akAvg, akMin, akMax, akCount };

// Whether the cells a horizontal band has in vertical bands show that band's totals: the report
// summary, page footer, footer and group footer (the cells of other bands show their vertical
// band's).
bool IsTotalsBand(const TqelBand* Band);

// One call found in a text object, with what it has collected.
class TqelAggregateItem {
public:
  // Parses CallText (the function name to its closing parenthesis): the arguments are split at
  // commas at parenthesis depth 1, single quotes protecting them; the Band argument names an
  // object of the report, DefaultBand standing in for none or for a name that is no data band;
  // the Flags argument is an integer (bit 0: rows of an invisible band count, bit 1: a running
  // total), a text that is not one raising EConvertError.
  TqelAggregateItem(TqelReport* Report, const String& CallText, TqelDataBand* DefaultBand, TqelCustomMemoView* Memo);

  TqelAggregateKind GetKind() const { return kind_; }
  TqelDataBand* GetBand() const { return band_; }
  bool IsCountInvisible() const { return countInvisible_; }
  bool IsRunningTotal() const { return runningTotal_; }
  const String& GetExpression() const { return expression_; }
  bool IsPageFooter() const { return isPageFooter_; }
  const String& GetMemoName() const { return memoName_; }
  const String& GetCallText() const { return callText_; }
  TqelBand* GetParentBand() const { return parentBand_; }

  // One row of Band in the vertical column Column (0 outside vertical bands).
  void AddValue(Integer Column);
  // Back to the state before the last row, kept or not.
  void UndoLast();
  // A running total that has collected something keeps it unless Force is set.
  void Reset(bool Force = false);
  // Rows of a keep block are collected apart (page-footer items only) and added when it ends, so
  // rows moved to the next page count on the page where they appear.
  void StartKeep();
  void EndKeep();
  // The total in Column (0: over every row, whatever its column); nothing collected gives 0.
  Variant GetValue(Integer Column) const;
  // Whether this item answers a call of Name with these arguments.
  bool Matches(const String& Name, const String& Expression, TqelBand* Band, Integer Flags) const;

private:
  void ParseCall(const String& CallText, TqelDataBand* DefaultBand);
  // The row's value: Null for COUNT, the expression's value otherwise (true counts as 1).
  Variant RowValue() const;
  // Whether a row with value V adds to the count (AVG counts only values).
  bool Counts(const Variant& V) const { return kind_ != akAvg || !VarIsNull(V); }
  // Accumulated combined with V, which is not Null.
  Variant Combine(const Variant& Accumulated, const Variant& V) const;
  void Accumulate(Variant& Accumulated, Integer& Count, const Variant& V) const;
  // Accumulated with what a keep block collected.
  Variant Merge(const Variant& Accumulated, const Variant& Kept) const;

  TqelReport* report_;
  TqelAggregateKind kind_ = akSum;
  TqelDataBand* band_ = nullptr;
  bool countInvisible_ = false;
  bool runningTotal_ = false;
  String expression_;
  bool isPageFooter_ = false;
  // Per column of a vertical band, made when a column is first collected and grown as columns
  // come.
  std::vector<Variant> columnValues_;
  std::vector<Integer> columnCounts_;
  Integer count_ = 0;
  Variant value_;
  bool keeping_ = false;
  Integer keepCount_ = 0;
  Variant keepValue_;
  // Whether the open block collected a row, and what it held before its last one.
  bool keptRow_ = false;
  Integer savedKeepCount_ = 0;
  Variant savedKeepValue_;
  Integer savedCount_ = 0;
  Variant savedValue_;
  String memoName_;
  String callText_;
  TqelBand* parentBand_ = nullptr;
};

// The engine's list of every aggregate call of the page it runs.
class TqelAggregateList {
public:
  explicit TqelAggregateList(TqelReport* AReport) : report_(AReport) {}

  void Clear() { items_.clear(); }
  TqelAggregateItem* GetItems(Integer Index) const { return items_[static_cast<size_t>(Index)].get(); }
  Integer GetCount() const { return static_cast<Integer>(items_.size()); }

  // Finds the calls of the text objects that show totals: the footers and group footers of the
  // page's top-level data bands and their details (and the cells of vertical data bands), each
  // over its data band, and the page footer, column footer and summary over the first data band.
  void AddAggregates(TqelReportPage* Page);
  // A row of Band has been output.
  void AddValue(TqelDataBand* Band, Integer Column);
  void UndoLast(TqelDataBand* Band);
  // The totals ParentBand showed start again (running totals go on).
  void Reset(TqelBand* ParentBand);
  // Every total starts again, running totals too (a new pass).
  void ResetAll();
  void StartKeep();
  void EndKeep();
  // The total a call of Name (upper case) with these arguments shows in ParentBand; Null when no
  // call found in the design matches. A Band of nullptr matches any.
  Variant GetValue(TqelBand* ParentBand, Integer Column, const String& Name, const String& Expression, TqelBand* Band,
                   Integer Flags) const;

private:
  void ScanDataBand(TqelDataBand* Band);
  // The text objects of Band and of its child bands, with DefaultBand for calls that name none.
  void ScanBand(TqelBand* Band, TqelDataBand* DefaultBand);
  void ScanMemo(TqelCustomMemoView* Memo, TqelDataBand* DefaultBand);

  TqelReport* report_;
  std::vector<std::unique_ptr<TqelAggregateItem>> items_;
};
