"""The release archive: Kivra.exe with the files in release/, as dist/Kivra-<version>.zip, and
SHA256SUMS beside it.

Every file lies in one top-level folder, Kivra-<version>/, so unpacking makes one folder rather
than scattering the files. Every name is ASCII: the zip folder of Windows 7's Explorer ignores
the UTF-8 flag and reads names in the OEM code page (866 on a Russian system), so a Cyrillic
name would show garbled there; ASCII reads the same in it, in Windows 10 and 11, 7-Zip, WinRAR,
unzip and Python's zipfile. The Russian guide is ReadMe.txt for that reason. The names still
carry the UTF-8 flag (bit 11), which changes nothing for ASCII. The entries carry the time of
the last commit, not the time the archive was made.

    python3 scripts/lib/release_zip.py EXE OUT_DIR     # prints the archive's path
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLES_DIR = os.path.join(SOURCE_DIR, "release")
# Exactly these, in this order: Kivra.exe, the samples and the guide from release/, and the
# licence from the top of the source tree, with CR LF line ends for Notepad.
FILES = ("Kivra.exe", "Kivra.mnu", "Cinema.skin", "ReadMe.txt", "LICENSE.txt")
UTF8_NAMES = 0x800  # general purpose flag bit 11: the name is UTF-8
STRIP = "i686-w64-mingw32-strip"


def version():
    """The program's version as the file VERSION gives it, e.g. "0.91 beta"."""
    with open(os.path.join(SOURCE_DIR, "VERSION"), encoding="ascii") as source:
        return source.readline().strip()


def folder_name():
    """The top-level folder and the archive's base name: the version with its blanks as
    hyphens, "Kivra-0.91-beta"."""
    return "Kivra-%s" % "-".join(version().split())


def archive_name():
    """The archive's file name, "Kivra-0.91-beta.zip"."""
    return folder_name() + ".zip"


class _Utf8NamedEntry(zipfile.ZipInfo):
    """An entry whose name is written in UTF-8 with the flag set, ASCII names too: one rule for
    every entry (zipfile itself flags only names that need it)."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("utf-8"), self.flag_bits | UTF8_NAMES


def _entry(name, date_time):
    entry = _Utf8NamedEntry(name, date_time)
    # Made on Windows NT (NTFS): its attributes are the MS-DOS ones. Unlike an MS-DOS origin,
    # this keeps unzip from reading the UTF-8 name through an OEM code page.
    entry.create_system = 11
    entry.compress_type = zipfile.ZIP_DEFLATED
    if name.endswith("/"):
        entry.external_attr = 0x10  # the directory attribute
        entry.compress_type = zipfile.ZIP_STORED
    else:
        entry.external_attr = 0x20  # the archive attribute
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


def _with_crlf(path, scratch):
    """A copy of a text file with CR LF line ends."""
    with open(path, "rb") as source:
        text = source.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    out = os.path.join(scratch, os.path.basename(path) + ".txt")
    with open(out, "wb") as copy:
        copy.write(text)
    return out


def make_release(exe, out_dir):
    """Writes the archive and SHA256SUMS into out_dir; returns the archive's path."""
    os.makedirs(out_dir, exist_ok=True)
    path = os.path.join(out_dir, archive_name())
    date_time = time.gmtime(max(_commit_time(), 315532800))[:6]  # zip dates start in 1980
    with tempfile.TemporaryDirectory() as scratch:
        sources = {"Kivra.exe": _stripped(exe, scratch)}
        sources.update({name: os.path.join(SAMPLES_DIR, name) for name in FILES[1:4]})
        sources["LICENSE.txt"] = _with_crlf(os.path.join(SOURCE_DIR, "LICENSE"), scratch)
        partial = path + ".part"
        folder = folder_name() + "/"
        with zipfile.ZipFile(partial, "w") as archive:
            archive.writestr(_entry(folder, date_time), b"")
            for name in FILES:
                with open(sources[name], "rb") as source:
                    archive.writestr(_entry(folder + name, date_time), source.read(), compresslevel=9)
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
