// Stands in for the client frame services' prediction step: no commands are built yet, so there is nothing to
// predict.
#include "client/cl_pred.h"

void CL_UpdatePrediction() {}
