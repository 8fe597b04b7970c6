// The network layer's console variables (see net_cvars.h).
#include "net_cvars.h"

#include "basis1/ccommand.h"

ConVar net_showudp("net_showudp", "0", FCVAR_BIT19, "Dump UDP packets summary to console");
ConVar net_showudp_oob("net_showudp_oob", "0", FCVAR_BIT19, "Dump OOB UDP packets summary to console");
ConVar net_showudp_remoteonly("net_showudp_remoteonly", "0", FCVAR_BIT19, "Dump non-loopback udp only");
ConVar net_showtcp("net_showtcp", "0", 0, "Dump TCP stream summary to console");
ConVar net_maxfragments("net_maxfragments", "1200", 0, "Max fragment bytes per packet", true, 256.0f, true,
                        1200.0f);
ConVar net_showmsg("net_showmsg", "0", FCVAR_NOCONSOLE, "Show incoming message: <0|1|name>");
ConVar net_showfragments("net_showfragments", "0", 0, "Show netchannel fragments");
ConVar net_showpeaks("net_showpeaks", "0", 0, "Show messages for large packets only: <size>");
ConVar net_blockmsg("net_blockmsg", "none", FCVAR_CHEAT, "Discards incoming message: <0|1|name>");
ConVar net_showdrop("net_showdrop", "0", FCVAR_NOCONSOLE, "Show dropped packets in console");
ConVar net_drawslider("net_drawslider", "0", 0, "Draw completion slider during signon");
ConVar net_chokeloop("net_chokeloop", "0", FCVAR_NOCONSOLE, "Apply bandwidth choke to loopback packets");
ConVar net_maxfilesize("net_maxfilesize", "16", 0, "Maximum allowed file size for uploading in MB", true,
                       0.0f, true, 64.0f);
ConVar net_compresspackets("net_compresspackets", "1", FCVAR_NOCONSOLE,
                           "Use lz compression on game packets.");
ConVar net_compresspackets_minsize("net_compresspackets_minsize", "1000", FCVAR_NOCONSOLE,
                                   "Don't bother compressing packets below this size.");
ConVar net_maxcleartime(
    "net_maxcleartime", "4.0", 0,
    "Max # of seconds we can wait for next packets to be sent based on rate setting (0 == no limit).");
ConVar net_dumptest("net_dumptest", "0");
ConVar net_paranoid("net_paranoid", "1");
ConVar net_minroutable("net_minroutable", "16", FCVAR_NOCONSOLE, "Forces larger payloads.");

ConVar net_showsplits("net_showsplits", "0", FCVAR_BIT19, "Show info about packet splits");
ConVar net_splitrate("net_splitrate", "1", FCVAR_BIT19,
                     "Number of fragments for a splitpacket that can be sent per frame");
ConVar ip("ip", "localhost", FCVAR_BIT19, "Overrides IP for multihomed hosts");
ConVar hostport("hostport", "27015", FCVAR_BIT19, "Host game server port");
ConVar hostip("hostip", "", FCVAR_BIT19, "Host game server ip");
ConVar net_public_adr("net_public_adr", "", FCVAR_BIT19,
                      "For servers behind NAT/DHCP meant to be exposed to the public internet, this is the "
                      "public facing ip address string: (\"x.x.x.x\" )");
ConVar clientport("clientport", "27005", FCVAR_BIT19, "Host game client port");
ConVar tv_port("tv_port", "27020", FCVAR_BIT19, "Host QuarnTV port");
ConVar net_fakelag("net_fakelag", "0", FCVAR_CHEAT,
                   "Lag all incoming network data (including loopback) by this many milliseconds.");
ConVar net_fakeloss("net_fakeloss", "0", FCVAR_CHEAT,
                    "Simulate packet loss as a percentage (negative means drop 1/n packets)");
ConVar net_droppackets("net_droppackets", "0", FCVAR_CHEAT, "Drops next n packets on client");
ConVar net_fakejitter("net_fakejitter", "0", FCVAR_CHEAT, "Jitter fakelag packet time");
ConVar net_compressvoice("net_compressvoice", "0", 0,
                         "Attempt to compress out of band voice payloads (360 only).");
ConVar net_usesocketsforloopback(
    "net_usesocketsforloopback", "0", 0,
    "Use network sockets layer even for listen server local player's packets (multiplayer only).");
ConVar voice_xsend_debug("voice_xsend_debug", "0");

ConVar sv_maxroutable("sv_maxroutable", "1200", 0,
                      "Server upper bound on net_maxroutable that a client can use.", true, 576.0f, true,
                      1200.0f);
ConVar net_maxroutable("net_maxroutable", "1200", FCVAR_ARCHIVE | FCVAR_USERINFO,
                       "Requested max packet size before packets are 'split'.", true, 576.0f, true, 1200.0f);
ConVar net_splitpacket_maxrate("net_splitpacket_maxrate", "15000", FCVAR_BIT19,
                               "Max bytes per second when queueing splitpacket chunks", true, 1000.0f, true,
                               30000.0f);
ConVar net_queued_packet_thread(
    "net_queued_packet_thread", "1", 0,
    "Use a high priority thread to send queued packets out instead of sending them each frame.");
ConVar net_queue_trace("net_queue_trace", "0", FCVAR_BIT25);

ConVar sv_dumpstringtables("sv_dumpstringtables", "0", FCVAR_CHEAT);
ConVar stringtable_usedictionaries("stringtable_usedictionaries", "0", 0,
                                   "Use dictionaries for string table networking\n");
ConVar stringtable_alwaysrebuilddictionaries("stringtable_alwaysrebuilddictionaries", "0", 0,
                                             "Rebuild dictionary file on every level load\n");
ConVar stringtable_compress("stringtable_compress", "1", 0, "Compress string table for networking\n");
ConVar stringtable_showsizes("stringtable_showsizes", "0", 0,
                             "Show sizes of string tables when building for signon\n");
