// Curves for animation, cameras and effects: shaping functions for 0..1
// parameters, cubic splines through control points, and lookups in a
// table of knots. Unless stated, a spline runs from B (t = 0) to C (t = 1)
// with A and D shaping the ends. Every function is pure.
#pragma once

#include "mathlib/vector.h"

// ------------------------------------------------------- 0..1 shaping

// x to the power ln(amount) / ln(0.5): amount 0.5 leaves x unchanged,
// amounts above 0.5 bend the curve upwards.
float Bias(float x, float amount);
// Bias mirrored about x = 0.5, an S-shaped curve through (0.5, 0.5).
float GainCurve(float x, float amount);
// (1 - cos(pi x)) / 2.
float CosineEase(float x);

// --------------------------------------------------------------- splines

void CatmullRomSpline(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t,
                      Vector &out);
// The derivative of CatmullRomSpline with respect to t.
void CatmullRomSplineTangent(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t,
                             Vector &out);
// Catmull-Rom with A and D first moved along their directions to the
// middle segment's length from their neighbours.
void CatmullRomSplineNormalized(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t,
                                Vector &out);
// Catmull-Rom with A and D first scaled so that the outer segments span
// as much x as the middle one (for curves of a value over time in x).
void CatmullRomSplineNormalizeX(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t,
                                Vector &out);
// Cubic Hermite curve from p1 to p2 with tangents d1 and d2.
void HermiteSpline(const Vector &p1, const Vector &p2, const Vector &d1, const Vector &d2, float t,
                   Vector &out);
float HermiteSpline(float p1, float p2, float d1, float d2, float t);
// Hermite curve from p1 to p2 with both tangents taken from the chords
// p1 - p0 and p2 - p1.
void HermiteSpline(const Vector &p0, const Vector &p1, const Vector &p2, float t, Vector &out);
// Catmull-Rom generalised by tension, bias and continuity (all 0 gives
// Catmull-Rom).
void KochanekBartelsSpline(float tension, float bias, float continuity, const Vector &a, const Vector &b,
                           const Vector &c, const Vector &d, float t, Vector &out);
// KochanekBartelsSpline after the x-normalisation of
// CatmullRomSplineNormalizeX.
void KochanekBartelsSplineNormalizeX(float tension, float bias, float continuity, const Vector &a,
                                     const Vector &b, const Vector &c, const Vector &d, float t, Vector &out);
// B + (C - B)(3t^2 - 2t^3); A and D have no effect.
void CubicSpline(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t, Vector &out);
// The uniform cubic B-spline of the four points (it need not pass through
// B and C).
void BSpline(const Vector &a, const Vector &b, const Vector &c, const Vector &d, float t, Vector &out);

// ------------------------------------------------------------ lookups

// Finds the knots around position in a table sorted by position: the
// values on either side and the fraction of the way between them. Outside
// the table both values are the end knot's (fraction 1), unless wrap is
// set, when the table repeats every period and the last knot leads on to
// the first. count must be at least 1.
void InterpolateKnots(const float *knotPositions, const float *knotValues, int count, float period,
                      float position, bool wrap, float &valueA, float &valueB, float &fraction);

// Limits value (an offset from base) softly to the range [min, max]:
// the outer quarters of the range are compressed along a Hermite curve.
// Returns the limited offset from base (base itself held within the
// range).
float SoftRangeCompress(float value, float min, float max, float base);
