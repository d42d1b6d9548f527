#pragma once
// Money amounts (yuan) written in the Chinese financial capital numerals used on payment
// documents.

#include "platform/rtl/System.h"

// Every digit of Text replaced by its capital digit; every other character dropped.
String DigitToBig(const String& Text);
// The long form with the group units 亿, 万, 元 and the rules for 零: 10500.05 -> 壹万零伍佰元零伍分.
// A negative amount, one of 10^12 yuan or more, or one that is no finite number gives two blanks.
String SmallToBig(double Amount);
// The positional form: every digit with its place unit, zeros included: 10 -> 壹拾零元零角零分.
// A negative amount gives the empty text; one of 10^13 yuan or more, which has more digits than
// there are place units, or that is no finite number gives two blanks as SmallToBig does for
// amounts it cannot write.
String SmallToBig2(double Amount);
