// The relay's own recording of the broadcast into a demo file: the sign-on
// records, then one packet record per stored frame (a master builds each
// from the collect frame; a relay writes its upstream's packets as they
// arrive), then a stop record.
#pragma once

#include "client/demo.h"
#include "demo/demofile.h"

#include "basis1/bitbuf.h"

#include <cstdint>
#include <memory>

class CGVTVServer;
class CGVTVFrame;

class CGVTVDemoRecorder final : public IDemoRecorder {
public:
  explicit CGVTVDemoRecorder(CGVTVServer *pServer) : m_pServer(pServer) {}
  virtual ~CGVTVDemoRecorder();

  CDemoFile *GetDemoFile() override { return &m_DemoFile; }
  int GetRecordingTick() override;
  void StartRecording(const char *pFilename, bool bContinuously) override;
  void SetSignonState(int) override {}
  bool IsRecording() override { return m_bIsRecording; }
  void PauseRecording() override {}
  void ResumeRecording() override {}
  void StopRecording() override;
  void RecordCommand(const char *pCommandLine) override;
  void RecordUserInput(int) override {}
  void RecordMessages(bf_read &data, int bits) override;
  void RecordPacket() override;
  void RecordServerClasses(ServerClass *pClasses) override;
  void RecordStringTables() override;
  void RecordCustomData(int iCallbackIndex, const void *pData, size_t iDataLength) override;
  void ResetDemoInterpolation() override {}

  // "auto-YYYYMMDD-hhmm-<map>.dem" in local time.
  void StartAutoRecording();
  int WriteSignonData();
  void WriteServerInfo();
  // One packet record from the collect frame of a master's tick.
  void RecordFrame(CGVTVFrame *pFrame);
  // One record of the kind: messages padded so that no partial message
  // type is left in the last byte.
  void WriteMessages(unsigned char cmd, bf_write &message);

  int GetFrameCount() const { return m_nFrameCount; }

private:
  CGVTVServer *m_pServer;
  CDemoFile m_DemoFile;
  bool m_bIsRecording = false;
  int m_nFrameCount = 0;
  int m_nStartTick = 0;
  int m_nSequence = 0;
  int m_nDeltaTick = 0;
  int m_nSignonTick = 0;
  std::unique_ptr<uint8_t[]> m_MessageStorage;
  bf_write m_MessageData;
};

// The automatic recording's file name for a local date and time.
void GVTV_AutoRecordName(char *pOut, int nOutSize, int year, int month, int day, int hour, int minute,
                         const char *pMapName);
