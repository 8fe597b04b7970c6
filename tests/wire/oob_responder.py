"""A small game-server stand-in that answers connectionless packets the way
the engine's base server is meant to, so that the probe can be checked on its
own: the self-test runs the probe against it, once as it is and once with
each of a table of deliberate faults, which the probe must catch.

Time is injected (a clock function); nothing here sleeps.
"""
import random
import select
import socket
import threading

import oob_packets as op
from oob_bits import BitReader

CHALLENGE_LIFETIME = 3600.0
RESERVATION_TIMEOUT = 45.0


class RateLimiter:
    """Per-address and global request rates averaged over a window."""

    def __init__(self, clock, per_sec=3.0, window=30.0, global_per_sec=60.0):
        self.clock, self.per_sec, self.window, self.global_per_sec = clock, per_sec, window, global_per_sec
        self.records = {}
        self.global_count = 0
        self.global_start = 0

    def allow(self, ip):
        now = int(self.clock())
        rec = self.records.get(ip)
        if rec is None:
            self.records[ip] = [now, 1]
        else:
            rec[1] += 1
            if now - rec[0] > self.window:
                rec[0], rec[1] = now, 1
            elif rec[1] / self.window > self.per_sec:
                return False
        self.global_count += 1
        if now - self.global_start > self.window:
            self.global_start, self.global_count = now, 1
            return True
        return not self.global_count / self.window > self.global_per_sec


class Responder:
    def __init__(self, protocol=14000, password="", dedicated=True, max_clients=4, clock=lambda: 1000.0,
                 faults=(), marker=op.RESERVE_MARKER, key_words=op.RESERVE_KEY_WORDS, seed=1, inactive_for=0, port=0):
        self.protocol, self.password, self.dedicated, self.max_clients = protocol, password, dedicated, max_clients
        self.clock, self.faults, self.marker, self.key_words = clock, set(faults), marker, key_words
        self.random = random.Random(seed)
        self.inactive_for = inactive_for  # packets dropped as by a server whose level is not yet active
        self.limiter = RateLimiter(clock)
        self.challenges = {}          # challenge key -> [number, time]
        self.clients = {}             # (ip, port) -> name
        self.cookie = 0
        self.reservation_expiry = -1.0
        self.pending_reply = None     # (address, granted)
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", port))
        self.port = self.sock.getsockname()[1]
        self._wake_r, self._wake_w = socket.socketpair()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._wake_w.send(b"x")
        self._thread.join()
        for s in (self.sock, self._wake_r, self._wake_w):
            s.close()

    def _run(self):
        while True:
            ready, _, _ = select.select([self.sock, self._wake_r], [], [])
            if self._wake_r in ready:
                return
            data, addr = self.sock.recvfrom(2048)
            self.handle(data, addr)

    def send(self, addr, data):
        self.sock.sendto(data, addr)

    # --- challenges -------------------------------------------------------------

    def _challenge_key(self, addr):
        return addr if "challenge_per_port" in self.faults else addr[0]

    def challenge_nr(self, addr):
        key = self._challenge_key(addr)
        rec = self.challenges.get(key)
        if rec is None:
            rec = self.challenges[key] = [self.random.randint(0, 4095) * 65536 + self.random.randint(0, 65535), 0]
        rec[1] = self.clock()
        return rec[0]

    def check_challenge(self, addr, number):
        if "skip_challenge_check" in self.faults:
            return True
        rec = self.challenges.get(self._challenge_key(addr))
        if rec is None or rec[0] != number:
            return False
        if self.clock() - rec[1] > CHALLENGE_LIFETIME:
            del self.challenges[self._challenge_key(addr)]
            return False
        return True

    # --- dispatch ---------------------------------------------------------------

    def handle(self, data, addr):
        if not op.is_connectionless(data):
            return
        kind = data[4]
        if "no_rate_limit" not in self.faults and not self.limiter.allow(addr[0]):
            return
        if self.inactive_for:
            self.inactive_for -= 1
            return
        if kind == op.A2A_PING:
            self.send(addr, op.build_ack()[:-1] if "ping_no_zero" in self.faults else op.build_ack())
        elif kind == op.A2A_ACK:
            if "answers_ack" in self.faults:
                self.send(addr, op.build_reject("unexpected"))
        elif kind == op.C2S_CHALLENGE:
            self.reply_challenge(addr, op.parse_challenge_request(data))
        elif kind == op.A2S_SERVER_CHALLENGE:
            reply = op.build_server_challenge_reply(self.challenge_nr(addr))
            self.send(addr, reply + b"\0" if "server_challenge_10" in self.faults else reply)
        elif kind == op.C2S_CONNECT:
            self.connect(addr, op.parse_connect_request(data), data)
        elif kind == op.C2S_RESERVE:
            self.reserve(addr, data)
        elif kind == ord("T") and data[5:].rstrip(b"\0").lower() == b"quarn engine query":
            self.send(addr, self.info_reply())
        # 0, 'l', 't', the session check and anything else: no answer.

    def info_reply(self):
        """An active dedicated server's info reply, with the tag block."""
        extra = bytes([0x80 | 0x20]) + self.port.to_bytes(2, "little") + b"standin\0"
        if "info_bad_flags" in self.faults:
            extra = b"\x01"
        return (b"\xff\xff\xff\xffI" + bytes([self.protocol & 0xFF]) + b"stand-in\0boxroom\0marrowfen\0Marrowfen\0" +
                (0).to_bytes(2, "little") + bytes([0, self.max_clients, 0]) +
                (b"d" if self.dedicated else b"l") + b"w" + bytes([1 if self.password else 0, 0]) + b"1.0.0.0\0" + extra)

    def reply_challenge(self, addr, text):
        reply = op.ChallengeReply(challenge=self.challenge_nr(addr), type_word=2, text=text)
        if op.starts_with_connect(text) or "challenge_extras_always" in self.faults:
            local = addr[0] == "127.0.0.1"
            reply.protocol, reply.lobby_type, reply.cookie = self.protocol, "", self.cookie
            reply.password_required = 1 if self.password and not local else 0
        data = op.build_challenge_reply(reply)
        if "challenge_no_word16" in self.faults:
            data = data[:13] + data[15:]
        self.send(addr, data)

    def reject(self, addr, reason):
        data = op.build_reject(reason)
        self.send(addr, data[:-1] if "reject_no_zero" in self.faults else data)

    # --- admission ------------------------------------------------------------------

    def connect(self, addr, req, data):
        if "connect_aligned_after_flag" in self.faults:
            r = BitReader(data, (req.flag_bit + 1 + 7) // 8 * 8)
            req.cookie, req.platform = r.longlong(), r.byte()
        local = addr[0] == "127.0.0.1"
        if (req.platform == 0 or req.platform > 3) and "accept_any_platform" not in self.faults:
            return self.reject(addr, "Invalid cross-play platform id\n")
        if (self.dedicated or not local) and self.cookie and req.cookie != self.cookie:
            return self.reject(addr, "#Morvane_Reject_Reserved_For_Lobby")
        if req.protocol != self.protocol:
            older = req.protocol > self.protocol
            if "protocol_texts_swapped" in self.faults:
                older = not older
            form = ("This server is using an older protocol ( %i ) than your client ( %i ).\n" if older else
                    "This server is using a newer protocol ( %i ) than your client ( %i ).\n")
            return self.reject(addr, form % (self.protocol, req.protocol))
        if not self.check_challenge(addr, req.challenge):
            return self.reject(addr, "Bad challenge.\n")
        if not self.dedicated and not local and self.max_clients < 2:
            return self.reject(addr, "#Morvane_Reject_Single_Player")
        if self.password and not self.cookie and not local and req.password != self.password:
            return self.reject(addr, "#Morvane_Reject_Bad_Password")
        if addr not in self.clients and len(self.clients) >= self.max_clients:
            return self.reject(addr, "#Morvane_Reject_Server_Full")
        if self.cookie and not self._session_matches(req):
            return self.reject(addr, "Invalid user info.\n")
        self.clients[addr] = req.name
        self.send(addr, op.build_accept())
        self.reservation_expiry = 0.0

    def _session_matches(self, req):
        if not req.players:
            return False
        for key, value in req.players[0]:
            if key.lower() == "cl_session" and value.startswith("$"):
                try:
                    return int(value[1:], 16) == self.cookie
                except ValueError:
                    return False
        return False

    # --- reservations -----------------------------------------------------------------

    def reserve(self, addr, data):
        key_words = self.key_words[::-1] if "reserve_keys_swapped" in self.faults else self.key_words
        req = op.parse_reserve_request(data, self.challenge_nr(addr), self.marker, key_words)
        if req.protocol != self.protocol:
            return
        granted = not self.cookie and not self.clients and req.refusal is None
        if granted:
            self.cookie = req.cookie
            self.reservation_expiry = self.clock() + RESERVATION_TIMEOUT
        self.pending_reply = (addr, granted)
        if not granted:
            self.send_pending_reply()

    def send_pending_reply(self):
        if self.pending_reply:
            addr, granted = self.pending_reply
            data = op.build_reserve_reply(self.protocol, granted)
            self.send(addr, data[:9] if "reserve_reply_9" in self.faults else data)
            self.pending_reply = None
