#pragma once
// A fresh folder for a test (TTempFolder, with ReadBytes and WriteBytes, from TempFiles.h), and
// TTempFolderTest, a test with a folder of its own. Header only, so the tests of every layer can
// use it without linking the window manager.
//
// A fixture holds a TTempFolder as a member (one folder per test, since GoogleTest makes a
// fixture per test), or derives from TTempFolderTest to have Path() and GetDir() at hand.

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/TempFiles.h"

// A test with a folder of its own.
class TTempFolderTest : public ::testing::Test {
protected:
  TTempFolder Folder;
  std::string Path(const std::string& name) const { return Folder.Path(name); }
  const std::string& GetDir() const { return Folder.GetDir(); }
};
