"""A fake game server for testing a real client's connectionless handshake:
the stand-in server (oob_responder) on a fixed port that, besides answering,
checks what the client sends against the client's side of the handshake and
reports each step on one line:

  challenge request  the text is "connect0x" and eight upper-case hexadecimal
                     digits: zeros, or a challenge this server gave that address
  connect request    protocol, challenge word 2 and challenge as the reply
                     gave them; at least one player, each record of type 17;
                     the cookie the reply gave; platform 1; exactly the bytes
                     its fields fill
  channel            the first channel datagram from an accepted address is
                     decoded (client side; with checksum unless single-player)

The handshake is complete when a client was accepted and its first channel
datagram decoded. Nothing here sleeps: the caller waits on `done`.
"""
import re
import threading

import chan_decode as cd
import oob_packets as op
from oob_responder import Responder

CONNECT_TEXT = re.compile(r"connect0x([0-9A-F]{8})\Z")


class FakeServer(Responder):
    def __init__(self, mp=True, echo=False, **options):
        """options go to the stand-in server (port, protocol, password ...); echo
        prints each line as it happens besides keeping it in out."""
        super().__init__(**options)
        self.mp, self.echo = mp, echo
        self.out = []
        self.faults_seen = []
        self.given = {}         # address -> (challenge, word 2, cookie) of the last reply
        self.accepted = set()
        self.channels = {}      # accepted address -> decoding channel
        self.done = threading.Event()
        self._lock = threading.Lock()

    def note(self, text):
        with self._lock:
            self.out.append(text)
            if self.echo:
                print(text, flush=True)

    def fault(self, addr, text):
        self.faults_seen.append(text)
        self.note("FAULT %s:%d: %s" % (addr + (text,)))

    def send(self, addr, data):
        super().send(addr, data)
        kind = data[4:5]
        if kind == bytes([op.S2C_CHALLENGE]):
            reply = op.parse_challenge_reply(data)
            self.given[addr] = (reply.challenge, reply.type_word, reply.cookie or 0)
            self.note("%s:%d <- challenge reply %d" % (addr + (reply.challenge,)))
        elif kind == bytes([op.S2C_CONNECTION]):
            self.accepted.add(addr)
            self.note("%s:%d <- accepted" % addr)
        elif kind == bytes([op.S2C_CONNECT_REJECT]):
            self.note("%s:%d <- rejected %r" % (addr + (data[5:].rstrip(b"\0").decode("latin-1"),)))

    def handle(self, data, addr):
        if not op.is_connectionless(data):
            return self.channel(data, addr)
        kind = data[4]
        if kind == op.C2S_CHALLENGE:
            self.check_challenge_request(data, addr)
        elif kind == op.C2S_CONNECT:
            self.check_connect(data, addr)
        else:
            self.note("%s:%d -> connectionless '%c' (%d bytes)" % (addr + (kind, len(data))))
        super().handle(data, addr)

    def check_challenge_request(self, data, addr):
        text = op.parse_challenge_request(data)
        self.note("%s:%d -> challenge request %r" % (addr + (text,)))
        if text.lower().startswith("reserve"):
            return
        m = CONNECT_TEXT.match(text)
        if not m:
            return self.fault(addr, "challenge request text %r is not connect0x and 8 upper-case hex digits" % text)
        number = int(m.group(1), 16)
        if number and self.given.get(addr, (None,))[0] != number:
            self.fault(addr, "challenge request names challenge %d, which this server did not give" % number)

    def check_connect(self, data, addr):
        req = op.parse_connect_request(data)
        self.note('%s:%d -> connect protocol %d word %d challenge %d name "%s" players %d platform %d' % (
            addr + (req.protocol, req.reserved, req.challenge, req.name, len(req.players), req.platform)))
        given = self.given.get(addr)
        problems = []
        if given is None:
            problems.append("connect request before any challenge reply to this address")
        else:
            challenge, word2, cookie = given
            if req.reserved != word2:
                problems.append("challenge word 2 is %d, the reply gave %d" % (req.reserved, word2))
            if req.challenge != challenge:
                problems.append("challenge %d, the reply gave %d" % (req.challenge, challenge))
            if req.cookie != cookie:
                problems.append("cookie %x, the reply gave %x" % (req.cookie, cookie))
        if req.protocol != self.protocol:
            problems.append("protocol %d, the server's is %d" % (req.protocol, self.protocol))
        if req.overflowed:
            problems.append("the request is cut short")
        elif len(data) != (req.flag_bit + 73 + 7) // 8:  # flag bit, cookie 64, platform 8
            problems.append("%d bytes sent, its fields fill %d" % (len(data), (req.flag_bit + 73 + 7) // 8))
        if not req.players:
            problems.append("no players")
        if any(t != op.SPLIT_PLAYER_CONNECT for t in req.record_types):
            problems.append("player record types %r, expected 17" % req.record_types)
        if req.platform != 1:
            problems.append("platform %d, a client sends 1" % req.platform)
        for text in problems:
            self.fault(addr, text)

    def channel(self, data, addr):
        if addr not in self.accepted:
            return self.note("%s:%d -> channel datagram before acceptance (%d bytes), dropped" % (addr + (len(data),)))
        chan = self.channels.setdefault(addr, cd.Channel())
        out, messages = [], []
        try:
            cd.decode_datagram(data, self.mp, chan, False, out, "clc", messages)
        except cd.Malformed as e:
            return self.fault(addr, "channel datagram: %s" % e)
        self.note("%s:%d -> channel datagram %s: %s" % (addr + (out[1], ", ".join(n for n, _ in messages)
                                                                 or "no messages")))
        if not self.faults_seen:
            self.done.set()
