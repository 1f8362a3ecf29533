#pragma once
// Packed angle notations (defined in README.md): degrees-minutes-seconds D.MMSSsss and
// gon-c-cc G.CCccsss, split with carries so a rounded second never reads 60.

// Packed value to radians.
double Qv32DMS2Rad(double packed);
double Qv32GCCC2Rad(double packed);
// Radians to a packed value, the seconds (or cc) rounded to decimals places (0..8; -1
// keeps 8).
double Qv32Rad2DMS(double radians, int decimals);
double Qv32Rad2GCCC(double radians, int decimals);
// Splits a packed value: sign 1 or -1, whole units and minutes not negative, seconds
// rounded to decimals places (0..8; -1 keeps 8) with their carries.
void Qv32DMS2DMS(double packed, int& sign, int& units, int& minutes, double& seconds, int decimals);
void Qv32GCCC2GCCC(double packed, int& sign, int& units, int& minutes, double& seconds, int decimals);
// Joins sign, absolute units, minutes and seconds into a packed value, negative for -1;
// seconds and minutes of a whole minute or unit and more carry.
double Qv32DMS2DMS(int sign, int units, int minutes, double seconds);
double Qv32GCCC2GCCC(int sign, int units, int minutes, double seconds);
// Decimal degrees of sign, degrees, minutes, seconds.
double Qv32DMS2Deg(int sign, int degrees, int minutes, double seconds);
