// Small equation solvers: the roots of a quadratic and a quadratic fitted
// through three points. Pure functions.
#pragma once

// Real roots of a x^2 + b x + c = 0. False when there are none (a negative
// discriminant, or a = b = 0 with c != 0). A linear equation (a = 0) gives
// its root twice; a = b = c = 0 gives roots 0.
bool SolveQuadratic(float a, float b, float c, float &root1, float &root2);

// Fits y = a x^2 + b x + c through three points (in any order). When the
// points rise or fall strictly, the middle point is pulled towards the
// straight line between the outer two, in steps of 1/20, until the fitted
// slope at x = 1 points the same way. False when two x values are equal.
bool FitMonotonicQuadratic(float x1, float y1, float x2, float y2, float x3, float y3, float &a, float &b,
                           float &c);
