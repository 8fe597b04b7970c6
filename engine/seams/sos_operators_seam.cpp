// Stands in for the sound operators: one prototype per type, holding only its keyword.
#include "audio/sos_system.h"

namespace {

// One class and one prototype per operator type, registered in this order
// when the module loads.
#define SOS_OPERATOR_PROTOTYPE(className, keyword)                                                           \
  class className final : public CSosOperator {                                                              \
  public:                                                                                                    \
    className() : CSosOperator(keyword) {}                                                                   \
  };                                                                                                         \
  className g_##className

SOS_OPERATOR_PROTOTYPE(CSosOperatorBlockEntry, "sys_block_entries");
SOS_OPERATOR_PROTOTYPE(CSosOperatorConvar, "get_convar");
SOS_OPERATOR_PROTOTYPE(CSosOperatorDashboard, "get_dashboard");
SOS_OPERATOR_PROTOTYPE(CSosOperatorDelta, "math_delta");
SOS_OPERATOR_PROTOTYPE(CSosOperatorDistantDSP, "calc_distant_dsp");
SOS_OPERATOR_PROTOTYPE(CSosOperatorEntryTime, "get_entry_time");
SOS_OPERATOR_PROTOTYPE(CSosOperatorFalloff, "calc_falloff");
SOS_OPERATOR_PROTOTYPE(CSosOperatorIterateAndMergeSpeakers, "iterate_merge_speakers");
SOS_OPERATOR_PROTOTYPE(CSosOperatorMapName, "get_map_name");
SOS_OPERATOR_PROTOTYPE(CSosOperatorFunc1, "math_func1");
SOS_OPERATOR_PROTOTYPE(CSosOperatorFloat, "math_float");
SOS_OPERATOR_PROTOTYPE(CSosOperatorVec3, "math_vec3");
SOS_OPERATOR_PROTOTYPE(CSosOperatorSpeakers, "math_speakers");
SOS_OPERATOR_PROTOTYPE(CSosOperatorSourceDistance, "calc_source_distance");
SOS_OPERATOR_PROTOTYPE(CSosOperatorFacing, "calc_angles_facing");
SOS_OPERATOR_PROTOTYPE(CSosOperatorRemapValue, "math_remap_float");
SOS_OPERATOR_PROTOTYPE(CSosOperatorRandom, "math_random");
SOS_OPERATOR_PROTOTYPE(CSosOperatorMixGroup, "get_soundmixer");
SOS_OPERATOR_PROTOTYPE(CSosOperatorMixLayer, "sys_mixlayer");
SOS_OPERATOR_PROTOTYPE(CSosOperatorOcclusion, "calc_occlusion");
SOS_OPERATOR_PROTOTYPE(CSosOperatorOutput, "sys_output");
SOS_OPERATOR_PROTOTYPE(CSosOperatorPlatform, "sys_platform");
SOS_OPERATOR_PROTOTYPE(CSosOperatorViewInfo, "game_view_info");
SOS_OPERATOR_PROTOTYPE(CSosOperatorPosVec8, "util_pos_vec8");
SOS_OPERATOR_PROTOTYPE(CSosOperatorSourceInfo, "get_source_info");
SOS_OPERATOR_PROTOTYPE(CSosOperatorSpatializeSpeakers, "calc_spatialize_speakers");
SOS_OPERATOR_PROTOTYPE(CSosOperatorStartEntry, "sys_start_entry");
SOS_OPERATOR_PROTOTYPE(CSosOperatorStopEntry, "sys_stop_entries");
SOS_OPERATOR_PROTOTYPE(CSosOperatorSysTime, "get_sys_time");
SOS_OPERATOR_PROTOTYPE(CSosOperatorPrintFloat, "util_print_float");

} // namespace
