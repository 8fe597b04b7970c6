#include "netmessage.h"

char *NetMsg_ToStringBuffer() {
  static char s_text[NETMSG_TOSTRING_SIZE];
  return s_text;
}
