// The client's prediction step as the entity update runs it. Until the
// client frame services exist seams/cl_pred_seam.cpp answers: nothing runs.
#pragma once

// Runs the client library's prediction for the commands not yet acknowledged.
void CL_UpdatePrediction();
