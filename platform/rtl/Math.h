#pragma once
// Numeric helpers with the platform's names and rounding rules: conversion to integers,
// proportional arithmetic, the pseudo-random generator, comparisons with tolerance.

#include "platform/rtl/System.h"

// Conversions to integers. Round halves to the even neighbour; all raise EInvalidOp for NaN,
// infinities and values outside the Int64 range.
Int64 Round(double value);
Int64 Trunc(double value);
Int64 Ceil(double value);
Int64 Floor(double value);
// The integral part (towards zero) and the rest, both as doubles; Int(x) + Frac(x) == x.
double Int(double value);
double Frac(double value);

// a * b / c with a 64-bit intermediate, rounded to the nearest integer (halves away from zero).
// Returns -1 when c is 0 or the result does not fit an Integer.
Integer MulDiv(Integer a, Integer b, Integer c);

// Quotient and remainder of an integer division (the remainder takes the dividend's sign).
// EDivByZero for a zero divisor, EIntOverflow for the one quotient that does not fit.
void DivMod(Int64 dividend, Int64 divisor, Int64& result, Int64& remainder);

// The generator's state; set it to repeat a sequence, or call Randomize for a fresh one.
extern LongInt RandSeed;
void Randomize();
// A double in [0, 1).
double Random();
// An integer in [0, range); ERangeError when range is not positive.
Integer Random(Integer range);

Integer Min(Integer a, Integer b);
Int64 Min(Int64 a, Int64 b);
double Min(double a, double b);
Integer Max(Integer a, Integer b);
Int64 Max(Int64 a, Int64 b);
double Max(double a, double b);

bool InRange(Integer value, Integer low, Integer high);
bool InRange(Int64 value, Int64 low, Int64 high);
bool InRange(double value, double low, double high);
// value clamped to [low, high].
Integer EnsureRange(Integer value, Integer low, Integer high);
Int64 EnsureRange(Int64 value, Int64 low, Int64 high);
double EnsureRange(double value, double low, double high);

// -1, 0 or 1.
Integer Sign(Integer value);
Integer Sign(Int64 value);
Integer Sign(double value);

// base ** exponent. EZeroDivide for 0 to a negative power, EInvalidOp for a negative base with
// a fractional exponent, EOverflow when the result is too large for a double.
double Power(double base, double exponent);
double IntPower(double base, Integer exponent);

// Rounding to a power of ten: digit -2 rounds to hundredths, 2 to hundreds. RoundTo takes halves
// to the even neighbour, SimpleRoundTo away from zero. ERangeError for a digit outside -37..37.
double RoundTo(double value, Integer digit);
double SimpleRoundTo(double value, Integer digit = -2);

// Tolerant comparisons; an epsilon of 0 picks one that suits doubles.
bool IsZero(double value, double epsilon = 0);
bool SameValue(double a, double b, double epsilon = 0);
bool IsNan(double value);
bool IsInfinite(double value);
