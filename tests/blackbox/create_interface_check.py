#!/usr/bin/env python3
"""Loads the shipped game libraries by name with ctypes and asks each one's
exported CreateInterface for the names it must serve: each answers a pointer
and stores return code 0; an unknown name answers null and return code 1.

  create_interface_check.py <run tree root>
"""
import ctypes
import os
import sys

# (module path under the run tree, names it serves)
MODULES = [
    ('bin/engine.so', ['VEngineClient013']),
    ('marrowfen/bin/client.so', ['VClient016', 'ClientRenderTargets001', 'VClientPrediction001',
                                 'VClientEntityList003', 'ClientLeafSystem002', 'ClientAlphaPropertyMgrV001']),
]
UNKNOWN = ['VEngineClient012', 'vengineclient013', '', 'NoSuchInterface001']


def check(root):
    failures = []
    factory_type = ctypes.CFUNCTYPE(ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int))
    for relative, names in MODULES:
        path = os.path.join(root, relative)
        lib = ctypes.CDLL(path, mode=os.RTLD_NOW | os.RTLD_LOCAL)
        factory = factory_type(('CreateInterface', lib))
        for name in names:
            code = ctypes.c_int(-7)
            pointer = factory(name.encode(), ctypes.byref(code))
            if not pointer or code.value != 0:
                failures.append(f'{relative}: {name!r} gave {pointer} with code {code.value}, expected an object and 0')
            # The return code is optional.
            if factory(name.encode(), None) != pointer:
                failures.append(f'{relative}: {name!r} answered another object without a return code')
        for name in UNKNOWN:
            code = ctypes.c_int(-7)
            pointer = factory(name.encode(), ctypes.byref(code))
            if pointer or code.value != 1:
                failures.append(f'{relative}: unknown {name!r} gave {pointer} with code {code.value}, expected null and 1')
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    failures = check(sys.argv[1])
    for failure in failures:
        print('FAIL', failure)
    print('ok' if not failures else f'{len(failures)} failures')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
