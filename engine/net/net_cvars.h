// The network layer's console variables: packet and fragment sizes,
// compression, addresses and ports, simulated lag and loss, split packets,
// the queued packet sender and the network string tables. The sockets layer,
// the network channel and the string tables read them through these
// declarations; the values and bounds are fixed in net_cvars.cpp.
#pragma once

#include "basis1/convar.h"

// Packets, fragments and diagnostics.
extern ConVar net_showudp;
extern ConVar net_showudp_oob;
extern ConVar net_showudp_remoteonly;
extern ConVar net_showtcp;
extern ConVar net_maxfragments; // 256..1200 bytes
extern ConVar net_showmsg;
extern ConVar net_showfragments;
extern ConVar net_showpeaks;
extern ConVar net_blockmsg;
extern ConVar net_showdrop;
extern ConVar net_drawslider; // registered only
extern ConVar net_chokeloop;
extern ConVar net_maxfilesize; // 0..64 megabytes
extern ConVar net_compresspackets;
extern ConVar net_compresspackets_minsize;
extern ConVar net_maxcleartime;
extern ConVar net_dumptest;
extern ConVar net_paranoid;
extern ConVar net_minroutable;

// Addresses, ports and simulated bad networks.
extern ConVar net_showsplits;
extern ConVar net_splitrate;
extern ConVar ip;
extern ConVar hostport;
extern ConVar hostip;
extern ConVar net_public_adr;
extern ConVar clientport;
extern ConVar tv_port;
extern ConVar net_fakelag; // also the client's clock-drift manager
extern ConVar net_fakeloss;
extern ConVar net_droppackets;
extern ConVar net_fakejitter;
extern ConVar net_compressvoice;
extern ConVar net_usesocketsforloopback;
extern ConVar voice_xsend_debug;

// Packet sizes, split packets and the queued sender. "net_maxroutable" is
// user information each client sends; "sv_maxroutable" is the server's upper
// bound on it. Both stay within 576..1200 bytes.
extern ConVar sv_maxroutable;
extern ConVar net_maxroutable;
extern ConVar net_splitpacket_maxrate; // 1000..30000 bytes a second
extern ConVar net_queued_packet_thread;
extern ConVar net_queue_trace;

// Network string tables.
extern ConVar sv_dumpstringtables;
extern ConVar stringtable_usedictionaries;
extern ConVar stringtable_alwaysrebuilddictionaries;
extern ConVar stringtable_compress;
extern ConVar stringtable_showsizes;
