#!/usr/bin/env python3
"""The shipped game refuses a hostile subchannel block from its server.

  chan_refusal_client.py <game root folder>

Copies the run tree to a temporary folder, starts the game headless with
"+connect" to a fake server on 127.0.0.1 (oob_fake_server), and once the
handshake is done sends the game two channel datagrams: the first carries a
multi-block header for 300 bytes (2 fragments) with 5 fragments, the second
the same block whole. The game must take the first datagram's header
(acknowledge sequence 1) but not its subchannel (reliable state bit 0 still
clear, nothing received), then take the second (acknowledge sequence 2,
bit 0 set, the block complete). Every wait is for something the game sends
or prints, each with a generous limit.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

import chan_decode as cd
from oob_fake_server import FakeServer

LIMIT = 120.0  # seconds for each wait: the sanitized build starts slowly


class Watching(FakeServer):
    """Keeps the header of every channel datagram the game sends."""

    def __init__(self, **options):
        super().__init__(**options)
        self.headers = []  # (sequence, acknowledgement, reliable state)
        self.client = None
        self.changed = threading.Condition()

    def channel(self, data, addr):
        if addr in self.accepted and len(data) >= 12:
            sequence, ack = struct.unpack_from("<ii", data)
            with self.changed:
                self.client = addr
                self.headers.append((sequence, ack, data[11]))
                self.changed.notify_all()
        return super().channel(data, addr)

    def header_acknowledging(self, sequence):
        """The first header that acknowledges our datagram of this sequence."""
        deadline = time.monotonic() + LIMIT
        with self.changed:
            while True:
                for header in self.headers:
                    if header[1] >= sequence:
                        return header
                left = deadline - time.monotonic()
                if left <= 0:
                    raise SystemExit("the game did not acknowledge datagram %d" % sequence)
                self.changed.wait(left)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    failures = []

    def check(cond, text):
        print(("ok: " if cond else "FAILED: ") + text)
        if not cond:
            failures.append(text)

    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "game")
        shutil.copytree(argv[1], root, symlinks=True)
        with Watching(port=0, protocol=0) as fake:
            log_path = os.path.join(tmp, "game.log")
            with open(log_path, "w") as log:
                game = subprocess.Popen(
                    [os.path.join(root, "marrowfen.x86_64"), "-textmode", "-nomessagebox", "-noshaderapi",
                     "-nosound", "+net_showfragments", "1", "+connect", "127.0.0.1:%d" % fake.port],
                    cwd=tmp, stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT)
                try:
                    if not fake.done.wait(LIMIT):
                        raise SystemExit("no handshake:\n" + "\n".join(fake.out))
                    hostile = cd.Block(bytes(300))
                    hostile.fragments = 6  # multi-block form with 5 fragments for a 2-fragment block
                    fake.send(fake.client, cd.build_datagram(1, 0, True, subchannel=(0, [(hostile, 0, 5), None])))
                    header = fake.header_acknowledging(1)
                    check(header[2] & 1 == 0, "the hostile subchannel is not acknowledged (reliable state %d)"
                          % header[2])
                    good = cd.Block(bytes(300))
                    fake.send(fake.client, cd.build_datagram(2, 0, True, subchannel=(0, [(good, 0, 2), None])))
                    header = fake.header_acknowledging(2)
                    check(header[2] & 1 == 1, "the good subchannel is acknowledged (reliable state %d)" % header[2])
                finally:
                    game.communicate(b"quit\n", timeout=LIMIT)
            with open(log_path, errors="replace") as log:
                output = log.read()
    check(game.returncode == 0, "the game quits with 0 (%s)" % game.returncode)
    check("Received fragments: start 0, num 5" not in output, "nothing of the hostile block is read")
    check(output.count("Receiving complete: 2 fragments, 300 bytes") == 1, "the good block completes once")
    if failures:
        print(output)
    print("%d passed, %d failed" % (5 - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
