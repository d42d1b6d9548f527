#pragma once
// Expecting an exception with its message: one check of the type AND the text, instead of a
// try / FAIL / catch in each test.
//
//   EXPECT_RAISES(list.Insert(0, "x"), EStringListError, "Operation not allowed on sorted list");
//   EXPECT_RAISES_CONTAINING(ParseFormText(text), EReadError, "Line 2:") << text;
//
// The check fails when nothing is thrown, when an exception of another type is thrown (naming
// its class and message), or when the message differs (the whole message, or the part given
// is not in it). A class derived from the type given passes, as a catch would take it. Header
// only, with GoogleTest and the runtime library's Exception.

#include <gtest/gtest.h>

#include <typeinfo>

#include "platform/rtl/System.h"

enum class TMessageMatch { Whole, Part };

template <class E, class Statement>
::testing::AssertionResult RaisesWithMessage(Statement&& statement, const char* typeName, const String& expected,
                                             TMessageMatch match) {
  try {
    statement();
  } catch (const E& e) {
    const String& message = e.GetMessage();
    bool matches = match == TMessageMatch::Whole ? message == expected : message.find(expected) != String::npos;
    if (matches) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << typeName << " raised with the message \"" << message << "\"; expected "
                                         << (match == TMessageMatch::Whole ? "\"" : "a message containing \"")
                                         << expected << "\"";
  } catch (const std::exception& e) {
    auto* ours = dynamic_cast<const Exception*>(&e);
    return ::testing::AssertionFailure() << "expected " << typeName << ", raised "
                                         << (ours ? ours->ClassName() : typeid(e).name()) << ": " << e.what();
  }
  return ::testing::AssertionFailure() << "expected " << typeName << ", nothing was raised";
}

#define EXPECT_RAISES(statement, E, message) \
  EXPECT_TRUE(::RaisesWithMessage<E>([&] { statement; }, #E, (message), TMessageMatch::Whole))
#define EXPECT_RAISES_CONTAINING(statement, E, part) \
  EXPECT_TRUE(::RaisesWithMessage<E>([&] { statement; }, #E, (part), TMessageMatch::Part))
