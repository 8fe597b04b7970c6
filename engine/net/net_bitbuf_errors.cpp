// The engine's reporter of bit-buffer errors: one warning per buffer name
// and error kind for the life of the process.
#include "net.h"

#include "basis0/threadtools.h"
#include "basis1/utlstring.h"
#include "basis1/utlvector.h"

namespace {

CThreadMutex s_BitBufErrorLock; // buffers are read on worker jobs too
CUtlVector<CUtlString> *s_pReported[BITBUFERROR_NUM_ERRORS];

void EngineBitBufErrorHandler(BitBufErrorType errorType, const char *pDebugName) {
  if (int(errorType) < 0 || int(errorType) >= BITBUFERROR_NUM_ERRORS)
    return;
  const char *pName = pDebugName ? pDebugName : "(unknown)";
  AUTO_LOCK(s_BitBufErrorLock);
  CUtlVector<CUtlString> *&pNames = s_pReported[errorType];
  if (!pNames)
    pNames = new CUtlVector<CUtlString>;
  for (const CUtlString &name : *pNames) {
    if (name == pName)
      return;
  }
  pNames->AddToTail(CUtlString(pName));
  if (errorType == BITBUFERROR_VALUE_OUT_OF_RANGE)
    Warning("Error in bitbuf [%s]: out of range value. Debug in bitbuf_errorhandler\n", pName);
  else
    Warning("Error in bitbuf [%s]: buffer overrun. Debug in bitbuf_errorhandler\n", pName);
}

} // namespace

void InstallBitBufErrorHandler() { SetBitBufErrorHandler(EngineBitBufErrorHandler); }
