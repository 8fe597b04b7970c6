#!/usr/bin/env python3
"""The remote console's TCP packets, written from the wire description alone.

Every packet: int32 size (bytes that follow), int32 request id, int32 type,
then the body; integers little-endian, strings NUL-terminated. A client's
requests carry two strings. Responses by type: 2 the authentication answer
(request id -1: refused), 3/4 profiler blocks, 5/6 a length and a ZIP holding
"screenshot.jpg" / "console.log", 7 a message, 8 a bug-report path, anything
else console output (a string, then a second one).

  rcon_client.py --selftest (also runs this file's self-test)
      packs and unpacks packets and ZIPs in memory.
  rcon_client.py --fake-server --log FILE [--refuse-auth]
      listens on 127.0.0.1 (a free port, printed as "listening <port>"),
      takes one connection and logs every request it receives as JSON lines.
      It answers the authentication (refusing it with --refuse-auth), and the
      first command with console output, a message and a screenshot ZIP, each
      cut into several TCP segments, one of them four bytes or shorter, so the
      client must put packets together across reads. It ends when the client
      closes the connection.
"""
import io
import json
import socket
import struct
import sys
import time
import zipfile

AUTH = 3
EXEC = 2
RESPONSE_AUTH = 2
RESPONSE_SCREENSHOT = 5
RESPONSE_STRING = 7
RESPONSE_VALUE = 0


def packet(request_id, kind, body):
    return struct.pack('<iii', 8 + len(body), request_id, kind) + body


def strings(*texts):
    return b''.join(t.encode() + b'\0' for t in texts)


def split_packets(data):
    """Whole packets at the front of a stream, and the bytes left over."""
    packets = []
    while len(data) >= 4:
        (size,) = struct.unpack_from('<i', data)
        if size < 8:
            raise ValueError('packet size %d cannot hold an id and a type' % size)
        if len(data) - 4 < size:
            break
        request_id, kind = struct.unpack_from('<ii', data, 4)
        packets.append((request_id, kind, data[12:4 + size]))
        data = data[4 + size:]
    return packets, data


def request_strings(body):
    parts = body.split(b'\0')
    if len(parts) != 3 or parts[2] != b'':
        raise ValueError('a request body is two NUL-terminated strings: %r' % body)
    return parts[0].decode(errors='replace'), parts[1].decode(errors='replace')


def zip_with(name, contents):
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(name, contents)
    return out.getvalue()


def length_prefixed(data):
    return struct.pack('<i', len(data)) + data


def send_in_pieces(conn, data, cuts):
    """Sends data cut at the given offsets, each piece on its own."""
    start = 0
    for cut in list(cuts) + [len(data)]:
        if cut > start:
            conn.sendall(data[start:cut])
            # Give each piece its own segment on loopback.
            time.sleep(0.03)
        start = cut


def fake_server(log_path, refuse_auth):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', 0))
    listener.listen(1)
    listener.settimeout(120)
    print('listening %d' % listener.getsockname()[1], flush=True)
    log = []
    try:
        conn, _ = listener.accept()
    except socket.timeout:
        log.append({'error': 'no connection'})
        conn = None
    if conn:
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        conn.settimeout(120)
        pending = b''
        answered = False
        while True:
            try:
                chunk = conn.recv(4096)
            except (socket.timeout, ConnectionError):
                break
            if not chunk:
                break
            pending += chunk
            try:
                packets, pending = split_packets(pending)
            except ValueError as error:
                log.append({'error': str(error)})
                break
            for request_id, kind, body in packets:
                try:
                    first, second = request_strings(body)
                except ValueError as error:
                    log.append({'error': str(error)})
                    continue
                log.append({'id': request_id, 'type': kind, 'first': first, 'second': second})
                if kind == AUTH:
                    answer = packet(-1 if refuse_auth else request_id, RESPONSE_AUTH, strings('', ''))
                    send_in_pieces(conn, answer, [2])
                elif kind == EXEC and not answered:
                    answered = True
                    output = packet(request_id, RESPONSE_VALUE, strings('fake output for %s\n' % first, ''))
                    message = packet(0, RESPONSE_STRING, strings('fake message\n'))
                    shot = packet(0, RESPONSE_SCREENSHOT,
                                  length_prefixed(zip_with('Screenshot.JPG', b'fake jpeg bytes')))
                    stream = output + message + shot
                    # Cuts: inside the first size field, inside a body, and
                    # a last piece of three bytes.
                    send_in_pieces(conn, stream, [3, len(output) + 5, len(stream) - 3])
        conn.close()
    listener.close()
    with open(log_path, 'w') as out:
        for entry in log:
            out.write(json.dumps(entry) + '\n')
    return 0


def selftest():
    auth = packet(2, AUTH, strings('secret', '7'))
    command = packet(0, EXEC, strings('status', ''))
    stream = auth + command
    for cut in range(len(stream) + 1):
        got, rest = split_packets(stream[:cut])
        got2, rest2 = split_packets(rest + stream[cut:])
        whole = got + got2
        assert [(i, k) for i, k, _ in whole] == [(2, AUTH), (0, EXEC)], cut
        assert rest2 == b''
    assert request_strings(split_packets(auth)[0][0][2]) == ('secret', '7')
    assert struct.unpack_from('<i', auth)[0] == len(auth) - 4
    try:
        split_packets(struct.pack('<i', 0) + b'rest')
        raise AssertionError('a zero size must be refused')
    except ValueError:
        pass
    archive = zip_with('screenshot.jpg', b'abc')
    with zipfile.ZipFile(io.BytesIO(archive)) as z:
        assert z.read('screenshot.jpg') == b'abc'
    print('rcon fake server selftest passed')
    return 0


def main(argv):
    if '--selftest' in argv:
        return selftest()
    if '--fake-server' in argv:
        log_path = argv[argv.index('--log') + 1]
        return fake_server(log_path, '--refuse-auth' in argv)
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
