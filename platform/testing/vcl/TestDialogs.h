#pragma once
// Scripted answers for the dialogs of platform/vcl (message boxes, input queries, file dialogs ...),
// given through the dialogs' own buttons and keys: each answer runs when its modal window opens
// (AnswerNextModal) and injects a person's input (clicks, keys, typing) into the queue, which the
// dialog's modal loop then reads exactly as it would read the person's.
//
//   TDialogScript script;
//   script.ClickMessageBox(IDNO);          // the next box: record it, click its No button
//   script.FillFileDialog("backup");        // then a file dialog: type the name, press Enter
//   RunTheCommand();
//   EXPECT_TRUE(script.Failures().empty());
//   EXPECT_EQ(script.Boxes()[0].Text, "...");
//
// A modal window that opens with no answer left is not left to hang the test: it is recorded in
// Failures() and cancelled (its Cancel button, else the close command, else its default button).

#include <functional>
#include <vector>

#include "platform/vcl/Dialogs.h"

class TDialogScript {
public:
  TDialogScript();
  ~TDialogScript();
  TDialogScript(const TDialogScript&) = delete;
  TDialogScript& operator=(const TDialogScript&) = delete;

  // The next modal window must be a message box: its content is recorded, then the button that
  // answers Result (IDOK, IDYES, ...) is clicked. A box without that button is a failure.
  void ClickMessageBox(int Result);
  // As ClickMessageBox, answering with a key press (VK_RETURN, VK_ESCAPE, 'Y', ...) and modifiers
  // (MK_CONTROL ...).
  void PressKeyInMessageBox(int Vk, UINT Modifiers = 0);
  // The next modal window: Text is typed into its focused control (replacing what is selected),
  // then Enter is pressed. For InputQuery and the dialogs whose focus starts in an edit.
  void TypeAndEnter(const String& Text);
  // The next modal window must be a file dialog: Name replaces its file-name edit, then Enter
  // presses its OK button. Further checks the dialog opens (overwrite, missing file) need
  // answers of their own after this one.
  void FillFileDialog(const String& Name);
  // The next modal window: Esc.
  void CancelNextDialog();
  // The next modal window: an answer of the test's own (it receives the window).
  void Answer(std::function<void(HWND Dialog)> Answer);

  // The message boxes answered so far, in order.
  const std::vector<TMessageBoxContent>& GetBoxes() const { return boxes_; }
  // Every modal window that opened with no answer, and every answer that did not fit its window.
  const std::vector<String>& GetFailures() const { return failures_; }

private:
  static LRESULT WatchShows(int Code, WPARAM WParam, LPARAM LParam);
  void Unanswered(HWND Window);
  bool RecordBox(HWND Window);
  HHOOK hook_ = nullptr;
  std::vector<TMessageBoxContent> boxes_;
  std::vector<String> failures_;
};

// ---- The input the answers inject (also usable on their own inside an answer) -------------------------
// Clicks the centre of a window (a child of a dialog) with the left button.
void InjectClickOn(HWND Window);
// Presses and releases a key with MK_SHIFT / MK_CONTROL / MK_ALT held.
void InjectKeyPress(int Vk, UINT Modifiers = 0);
// Types UTF-8 text: keys for the characters a key types, input-method commits for the others.
void InjectTyping(const String& Text);
