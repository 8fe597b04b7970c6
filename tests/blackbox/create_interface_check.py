#!/usr/bin/env python3
"""Loads the shipped game libraries by name with ctypes and asks each one's
exported CreateInterface for the names it must serve: each answers a pointer
and stores return code 0; an unknown name answers null and return code 1.
The server library exports nothing but its factory.

  create_interface_check.py <run tree root>
"""
import ctypes
import os
import subprocess
import sys

# (module path under the run tree, names it serves)
MODULES = [
    ('bin/engine.so', ['VEngineClient013']),
    ('marrowfen/bin/client.so', ['VClient016', 'ClientRenderTargets001', 'VClientPrediction001',
                                 'VClientEntityList003', 'ClientLeafSystem002', 'ClientAlphaPropertyMgrV001']),
    ('marrowfen/bin/server.so', ['ServerGameTags001', 'IEffects001', 'ServerGameDLL005', 'ServerGameEnts001',
                                 'ServerGameClients004', 'VServerDllSharedAppSystems001', 'GVTVDirector001',
                                 'PlayerInfoManager001', 'PlayerInfoManager002', 'BotManager001',
                                 'PluginHelpersCheck001', 'GameMovement001', 'VSERVERTOOLS001']),
]
# Names a module must not serve, beyond the unknown ones every module refuses.
REFUSED = {
    'marrowfen/bin/server.so': ['ServerGameClients003', 'servergamedll005', 'servergametags001'],
}
# Modules whose only exported symbol is their factory.
FACTORY_ONLY = ['marrowfen/bin/server.so']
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
        for name in UNKNOWN + REFUSED.get(relative, []):
            code = ctypes.c_int(-7)
            pointer = factory(name.encode(), ctypes.byref(code))
            if pointer or code.value != 1:
                failures.append(f'{relative}: unknown {name!r} gave {pointer} with code {code.value}, expected null and 1')
    for relative in FACTORY_ONLY:
        listing = subprocess.run(['nm', '-D', '--defined-only', os.path.join(root, relative)],
                                 capture_output=True, text=True, check=True).stdout
        # Linker-made markers (_init, __bss_start ...) are not the module's own.
        names = {line.split()[-1] for line in listing.splitlines() if line.split()[-2:-1] != ['A']}
        names -= {'_init', '_fini'}
        if names != {'CreateInterface'}:
            failures.append(f'{relative}: exports {sorted(names)}, expected only CreateInterface')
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
