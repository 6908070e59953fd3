"""The release archive: Kivra.exe with the files in release/, as dist/Kivra-<version>.zip, and
SHA256SUMS beside it.

Names in the archive are written in code page 866, the code page Windows' own zip folders read
on a Russian system, and once more in UTF-8 in the Info-ZIP Unicode path field that 7-Zip,
WinRAR and unzip read; so "Прочти меня.txt" keeps its name in either. The entries carry the
time of the last commit, not the time the archive was made.

    python3 scripts/lib/release_zip.py EXE OUT_DIR     # prints the archive's path
"""

import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLES_DIR = os.path.join(SOURCE_DIR, "release")
# Exactly these, in this order; all but Kivra.exe come from release/.
FILES = ("Kivra.exe", "Kivra.mnu", "Cinema.skin", "Прочти меня.txt")
NAME_CODE_PAGE = "cp866"
UNICODE_PATH_FIELD = 0x7075
STRIP = "i686-w64-mingw32-strip"


def version():
    """The program's version as the file VERSION gives it, e.g. "0.91 beta"."""
    with open(os.path.join(SOURCE_DIR, "VERSION"), encoding="ascii") as source:
        return source.readline().strip()


def archive_name():
    """The archive's file name: the version with its blanks as hyphens, "Kivra-0.91-beta.zip"."""
    return "Kivra-%s.zip" % "-".join(version().split())


def unicode_path_field(raw_name, name):
    """The Info-ZIP Unicode path extra field: version 1, the CRC of the name as written, the
    name in UTF-8."""
    data = struct.pack("<BI", 1, zlib.crc32(raw_name)) + name.encode("utf-8")
    return struct.pack("<HH", UNICODE_PATH_FIELD, len(data)) + data


class _OemNamedEntry(zipfile.ZipInfo):
    """An entry whose name is written in the OEM code page, without the UTF-8 flag."""

    def _encodeFilenameFlags(self):
        return self.filename.encode(NAME_CODE_PAGE), self.flag_bits


def _entry(name, date_time):
    entry = _OemNamedEntry(name, date_time)
    entry.create_system = 0  # MS-DOS: the name is in an OEM code page
    entry.compress_type = zipfile.ZIP_DEFLATED
    entry.external_attr = 0x20  # the archive attribute, as Windows writes it
    entry.extra = unicode_path_field(name.encode(NAME_CODE_PAGE), name)
    return entry


def _commit_time():
    try:
        stamp = subprocess.run(["git", "-C", SOURCE_DIR, "log", "-1", "--format=%ct"], capture_output=True,
                               text=True, check=True).stdout.strip()
        return int(stamp)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return int(time.time())


def _stripped(exe, scratch):
    """Kivra.exe without its symbols, which only a debugger reads; as it is when there is no
    strip tool."""
    if shutil.which(STRIP) is None:
        return exe
    out = os.path.join(scratch, "Kivra.exe")
    subprocess.run([STRIP, "-o", out, exe], check=True)
    return out


def make_release(exe, out_dir):
    """Writes the archive and SHA256SUMS into out_dir; returns the archive's path."""
    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, archive_name())
    date_time = time.gmtime(max(_commit_time(), 315532800))[:6]  # zip dates start in 1980
    with tempfile.TemporaryDirectory() as scratch:
        sources = {"Kivra.exe": _stripped(exe, scratch)}
        sources.update({name: os.path.join(SAMPLES_DIR, name) for name in FILES[1:]})
        partial = path + ".part"
        with zipfile.ZipFile(partial, "w") as archive:
            for name in FILES:
                with open(sources[name], "rb") as source:
                    archive.writestr(_entry(name, date_time), source.read(), compresslevel=9)
        os.replace(partial, path)
    with open(path, "rb") as made:
        digest = hashlib.sha256(made.read()).hexdigest()
    with open(os.path.join(out_dir, "SHA256SUMS"), "w", encoding="ascii", newline="\n") as sums:
        sums.write("%s  %s\n" % (digest, os.path.basename(path)))
    return path


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    print(make_release(sys.argv[1], sys.argv[2]))
