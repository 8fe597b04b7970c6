#!/usr/bin/env python3
"""Reads a movie's AVI and WAV files on its own and checks their containers.

AVI: a RIFF 'AVI ' file with 'hdrl' (an 'avih' main header, one 'strl' per
stream with 'strh' and 'strf'), a 'movi' list of '00db' video and '01wb'
sound chunks, and an 'idx1' index whose offsets count from the 'movi'
list's type. WAV: RIFF 'WAVE' with a 16-byte PCM 'fmt ' chunk and 'data'.
Every size field must agree with the bytes that follow it.

Usage: movie_files.py --avi FILE [--frames N] [--min-frames N] [--width W --height H]
                      [--rate NUM/DEN] [--wav FILE]
       movie_files.py --selftest
Prints "ok" and exits 0, or prints the fault and exits 1.
"""

import argparse
import struct
import sys


class Fault(Exception):
    pass


def chunks(data, start, end):
    pos = start
    while pos < end:
        if pos + 8 > end:
            raise Fault("chunk header past the end at %d" % pos)
        fourcc, size = struct.unpack_from("<4sI", data, pos)
        body = pos + 8
        if body + size > end:
            raise Fault("chunk %r at %d runs past its list" % (fourcc, pos))
        yield fourcc, body, size
        pos = body + size + (size & 1)


def read_avi(data):
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"AVI ":
        raise Fault("not a RIFF AVI file")
    riff_size = struct.unpack_from("<I", data, 4)[0]
    if riff_size + 8 != len(data):
        raise Fault("RIFF size %d does not match the file (%d bytes)" % (riff_size, len(data)))
    info = {"streams": [], "video_chunks": 0, "sound_bytes": 0}
    movi = None
    index = None
    for fourcc, body, size in chunks(data, 12, len(data)):
        if fourcc == b"LIST":
            kind = data[body:body + 4]
            if kind == b"hdrl":
                read_hdrl(data, body + 4, body + size, info)
            elif kind == b"movi":
                movi = (body, body + size)
        elif fourcc == b"idx1":
            index = (body, size)
    if "avih" not in info:
        raise Fault("no main header")
    if movi is None:
        raise Fault("no movi list")
    chunk_offsets = {}
    for fourcc, body, size in chunks(data, movi[0] + 4, movi[1]):
        chunk_offsets[body - 8 - movi[0]] = (fourcc, size)
        if fourcc == b"00db":
            info["video_chunks"] += 1
            if info["streams"] and size != info["streams"][0]["frame_bytes"]:
                raise Fault("video chunk of %d bytes, frames have %d" % (size, info["streams"][0]["frame_bytes"]))
        elif fourcc == b"01wb":
            info["sound_bytes"] += size
        else:
            raise Fault("unknown chunk %r in movi" % fourcc)
    if index is None:
        raise Fault("no index")
    start, size = index
    if size % 16:
        raise Fault("index size %d is not whole entries" % size)
    if size // 16 != len(chunk_offsets):
        raise Fault("index lists %d chunks, movi holds %d" % (size // 16, len(chunk_offsets)))
    for i in range(size // 16):
        fourcc, flags, offset, length = struct.unpack_from("<4sIII", data, start + 16 * i)
        if chunk_offsets.get(offset) != (fourcc, length):
            raise Fault("index entry %d (%r at %d) names no such chunk" % (i, fourcc, offset))
    avih = info["avih"]
    if avih["frames"] != info["video_chunks"]:
        raise Fault("main header counts %d frames, movi holds %d" % (avih["frames"], info["video_chunks"]))
    return info


def read_hdrl(data, start, end, info):
    for fourcc, body, size in chunks(data, start, end):
        if fourcc == b"avih":
            if size != 56:
                raise Fault("avih of %d bytes" % size)
            (usec, _maxbytes, _pad, flags, frames, _initial, streams, _buffer, width,
             height) = struct.unpack_from("<10I", data, body)
            info["avih"] = {"usec": usec, "flags": flags, "frames": frames, "streams": streams,
                            "width": width, "height": height}
        elif fourcc == b"LIST" and data[body:body + 4] == b"strl":
            stream = {}
            for sub, sbody, ssize in chunks(data, body + 4, body + size):
                if sub == b"strh":
                    if ssize != 56:
                        raise Fault("strh of %d bytes" % ssize)
                    (kind, _handler, _flags, _prio, _initial, scale, rate, _start, length, _buffer,
                     _quality, sample_size) = struct.unpack_from("<4s4s10I", data, sbody)
                    stream.update(kind=kind, scale=scale, rate=rate, length=length, sample_size=sample_size)
                elif sub == b"strf":
                    stream["strf"] = (sbody, ssize)
            if stream.get("kind") == b"vids":
                sbody, ssize = stream["strf"]
                (bsize, width, height, planes, bits, compression,
                 image_bytes) = struct.unpack_from("<IiiHHII", data, sbody)
                if bsize != 40 or planes != 1 or bits != 24 or compression != 0:
                    raise Fault("video format is not an uncompressed 24-bit bitmap")
                row = (width * 3 + 3) & ~3
                stream.update(width=width, height=height, frame_bytes=row * abs(height))
                if image_bytes != stream["frame_bytes"]:
                    raise Fault("bitmap size %d, rows give %d" % (image_bytes, stream["frame_bytes"]))
            elif stream.get("kind") == b"auds":
                sbody, ssize = stream["strf"]
                tag, channels, rate, avg, align, bits = struct.unpack_from("<HHIIHH", data, sbody)
                if tag != 1 or align != channels * bits // 8 or avg != rate * align:
                    raise Fault("sound format is not consistent PCM")
                stream.update(channels=channels, sample_rate=rate, bits=bits, align=align)
            info["streams"].append(stream)


def read_wav(data):
    if len(data) < 44 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise Fault("not a RIFF WAVE file")
    if struct.unpack_from("<I", data, 4)[0] + 8 != len(data):
        raise Fault("RIFF size does not match the file")
    fmt = None
    data_size = None
    for fourcc, body, size in chunks(data, 12, len(data)):
        if fourcc == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", data, body)
        elif fourcc == b"data":
            data_size = size
    if fmt is None or data_size is None:
        raise Fault("fmt or data chunk missing")
    tag, channels, rate, avg, align, bits = fmt
    if tag != 1 or align != channels * bits // 8 or avg != rate * align:
        raise Fault("format is not consistent PCM")
    if data_size % align:
        raise Fault("data holds part of a sample frame")
    return {"channels": channels, "rate": rate, "bits": bits, "data_bytes": data_size}


def check(args):
    with open(args.avi, "rb") as f:
        avi = read_avi(f.read())
    video = [s for s in avi["streams"] if s.get("kind") == b"vids"]
    if len(video) != 1:
        raise Fault("%d video streams" % len(video))
    if args.frames is not None and avi["video_chunks"] != args.frames:
        raise Fault("%d frames, expected %d" % (avi["video_chunks"], args.frames))
    if avi["video_chunks"] < args.min_frames:
        raise Fault("%d frames, expected at least %d" % (avi["video_chunks"], args.min_frames))
    if args.width is not None and (video[0]["width"], video[0]["height"]) != (args.width, args.height):
        raise Fault("frames of %dx%d" % (video[0]["width"], video[0]["height"]))
    if args.rate:
        num, den = (int(x) for x in args.rate.split("/"))
        if (video[0]["rate"], video[0]["scale"]) != (num, den):
            raise Fault("rate %d/%d" % (video[0]["rate"], video[0]["scale"]))
    sound = [s for s in avi["streams"] if s.get("kind") == b"auds"]
    for s in sound:
        if (s["channels"], s["sample_rate"], s["bits"]) != (2, 44100, 16):
            raise Fault("AVI sound is not 44100 Hz 16-bit stereo")
        if s["length"] * s["align"] != avi["sound_bytes"]:
            raise Fault("sound stream length does not match its chunks")
    if args.wav:
        with open(args.wav, "rb") as f:
            wav = read_wav(f.read())
        if (wav["channels"], wav["rate"], wav["bits"]) != (2, 44100, 16):
            raise Fault("WAV is not 44100 Hz 16-bit stereo")
        if (args.frames or args.min_frames) and wav["data_bytes"] == 0:
            raise Fault("WAV holds no samples")


def selftest():
    # A hand-built one-frame 2x1 AVI without sound.
    def chunk(fourcc, body):
        return fourcc + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")

    def lst(kind, body):
        return chunk(b"LIST", kind + body)

    avih = struct.pack("<10I4I", 33333, 0, 0, 0x110, 1, 0, 1, 8, 2, 1, 0, 0, 0, 0)
    strh = struct.pack("<4s4s10I4H", b"vids", b"DIB ", 0, 0, 0, 1, 30, 0, 1, 8, 0xFFFFFFFF, 8, 0, 0, 2, 1)
    strf = struct.pack("<IiiHHIIiiII", 40, 2, 1, 1, 24, 0, 8, 0, 0, 0, 0)
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi = lst(b"movi", chunk(b"00db", bytes(8)))
    idx = chunk(b"idx1", struct.pack("<4sIII", b"00db", 0x10, 4, 8))
    body = b"AVI " + hdrl + movi + idx
    good = b"RIFF" + struct.pack("<I", len(body)) + body
    info = read_avi(good)
    assert info["video_chunks"] == 1, info
    for bad in (good[:-4], good[:8] + b"AVIX" + good[12:], good.replace(struct.pack("<4sIII", b"00db", 0x10, 4, 8),
                                                                           struct.pack("<4sIII", b"00db", 0x10, 8, 8))):
        try:
            read_avi(bad)
        except (Fault, struct.error):
            continue
        raise AssertionError("a damaged AVI was read")
    wav_body = b"WAVE" + chunk(b"fmt ", struct.pack("<HHIIHH", 1, 2, 44100, 176400, 4, 16)) + chunk(b"data", bytes(8))
    wav = b"RIFF" + struct.pack("<I", len(wav_body)) + wav_body
    assert read_wav(wav)["data_bytes"] == 8
    print("ok")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--avi")
    parser.add_argument("--wav")
    parser.add_argument("--frames", type=int)
    parser.add_argument("--min-frames", type=int, default=0)
    parser.add_argument("--width", type=int)
    parser.add_argument("--height", type=int)
    parser.add_argument("--rate")
    parser.add_argument("--selftest", action="store_true")
    args = parser.parse_args()
    if args.selftest:
        selftest()
        return 0
    try:
        check(args)
    except (Fault, struct.error, OSError) as fault:
        print("fault: %s" % fault)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
