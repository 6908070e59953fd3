"""The release archive as a user gets it: made from this build's Kivra.exe by the code behind
scripts/package, it holds exactly its four files under their Russian names, the guide opens in
Notepad on a Russian Windows, the executable's version resource and manifest name the version
that the about window and the archive's name give, and the Kivra.exe taken out of the archive starts, connects, opens the sample
menu and takes the sample skin."""

import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import unittest
import zipfile

import kivra_e2e
from kivra_e2e import BUILD_DIR, SOURCE_DIR, KivraTestCase

sys.path.insert(0, os.path.join(SOURCE_DIR, "scripts", "lib"))
import release_zip  # noqa: E402

VERSION = kivra_e2e.VERSION
ABOUT_TITLE = "О программе Kivra " + VERSION
GUIDE = "ReadMe.txt"
OUT_DIR = os.path.join(BUILD_DIR, "e2e-release")
archive_path = None


def setUpModule():
    global archive_path
    kivra_e2e.require_real_kivra()
    shutil.rmtree(OUT_DIR, ignore_errors=True)
    archive_path = release_zip.make_release(kivra_e2e.session().kivra_exe, OUT_DIR)


def version_resource(exe):
    """The version resource of a 32-bit PE file: (file version numbers, {block: {name: text}},
    (language, code page))."""
    with open(exe, "rb") as image:
        data = image.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    resource_rva = struct.unpack_from("<I", data, optional + 96 + 2 * 8)[0]
    table = [struct.unpack_from("<8xIIII", data, optional + optional_size + 40 * i) for i in range(sections)]

    def offset(rva):
        for virtual_size, address, raw_size, raw in table:
            if address <= rva < address + max(virtual_size, raw_size):
                return rva - address + raw
        raise AssertionError("RVA %#x lies in no section" % rva)

    base = offset(resource_rva)

    def first_entry(directory, wanted=None):
        named, ids = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            if wanted is None or name == wanted:
                return target & 0x7FFFFFFF
        raise AssertionError("no resource entry %r" % wanted)

    leaf = first_entry(first_entry(first_entry(0, 16)))  # RT_VERSION, its first name, first language
    data_rva, size = struct.unpack_from("<II", data, base + leaf)
    info = data[offset(data_rva):offset(data_rva) + size]

    def blocks(start, end):
        while start + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", info, start)
            key_end = start + 6
            while info[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = info[start + 6:key_end].decode("utf-16-le")
            value_start = (key_end + 2 + 3) & ~3
            value_size = value_length * 2 if kind == 1 else value_length
            value = info[value_start:value_start + value_size]
            children = blocks((value_start + value_size + 3) & ~3, start + length)
            yield key, value, kind, children
            start = (start + length + 3) & ~3

    (_, fixed, _, children), = list(blocks(0, len(info)))
    signature, _, ms, ls = struct.unpack_from("<IIII", fixed)
    assert signature == 0xFEEF04BD
    numbers = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    strings, translation = {}, None
    for key, _, _, inner in children:
        for block, value, _, entries in inner:
            if key == "StringFileInfo":
                strings[block.upper()] = {name: text.decode("utf-16-le").split("\0")[0]
                                          for name, text, _, _ in entries}
            elif key == "VarFileInfo":
                translation = struct.unpack_from("<HH", value)
    return numbers, strings, translation


FOLDER = "Kivra-%s/" % VERSION.replace(" ", "-")
FILES = ["Kivra.exe", "Kivra.mnu", "Cinema.skin", GUIDE, "LICENSE.txt"]


class ArchiveTest(unittest.TestCase):
    def test_holds_exactly_its_files_in_one_folder_under_names_every_reader_reads(self):
        self.assertEqual(os.path.basename(archive_path), "Kivra-%s.zip" % VERSION.replace(" ", "-"))
        self.assertNotIn(" ", os.path.basename(archive_path))
        # Python's zipfile, told no code page: it reads the names by their UTF-8 flag alone.
        with zipfile.ZipFile(archive_path) as archive:
            entries = archive.infolist()
            self.assertEqual([e.filename for e in entries], [FOLDER] + [FOLDER + name for name in FILES])
            self.assertTrue(entries[0].is_dir())
            self.assertIsNone(archive.testzip())
            for entry in entries:
                self.assertEqual(entry.flag_bits & 0x800, 0x800, entry.filename)  # the name is UTF-8
                # Windows 7's zip folder ignores that flag and reads the name's bytes in the OEM
                # code page, 866 on a Russian system (437 on an English one): only ASCII reads
                # the same there as in every other reader.
                raw = entry.filename.encode("utf-8")
                self.assertTrue(raw.isascii(), entry.filename)
                for oem in ("cp866", "cp437"):
                    self.assertEqual(raw.decode(oem), entry.filename, (entry.filename, oem))
            for name in ("Kivra.mnu", "Cinema.skin", GUIDE):
                with open(os.path.join(SOURCE_DIR, "release", name), "rb") as sample:
                    self.assertEqual(archive.read(FOLDER + name), sample.read(), name)
            with open(os.path.join(SOURCE_DIR, "LICENSE"), "rb") as licence:
                self.assertEqual(archive.read(FOLDER + "LICENSE.txt"), licence.read().replace(b"\n", b"\r\n"))
            guide = archive.read(FOLDER + GUIDE)
        # unzip lists the same names and unpacks them under those names, into the one folder.
        listed = subprocess.run(["unzip", "-Z1", archive_path], capture_output=True, check=True,
                                env=dict(os.environ, LC_ALL="C.UTF-8")).stdout.decode("utf-8").splitlines()
        self.assertEqual(listed, [FOLDER] + [FOLDER + name for name in FILES])
        unpacked = os.path.join(OUT_DIR, "unzip")
        subprocess.run(["unzip", "-q", "-o", archive_path, "-d", unpacked], check=True,
                       env=dict(os.environ, LC_ALL="C.UTF-8"))
        self.assertEqual(os.listdir(unpacked), [FOLDER.rstrip("/")])
        self.assertEqual(sorted(os.listdir(os.path.join(unpacked, FOLDER))), sorted(FILES))
        with open(os.path.join(OUT_DIR, "SHA256SUMS")) as sums:
            listed = sums.read()
        with open(archive_path, "rb") as made:
            self.assertEqual(listed, "%s  %s\n" % (hashlib.sha256(made.read()).hexdigest(),
                                                   os.path.basename(archive_path)))

        text = guide.decode("cp1251")  # raises on a byte that code page 1251 does not have
        self.assertNotIn(b"\n", guide.replace(b"\r\n", b""), "every line ends with CR LF")
        self.assertNotIn(b"\r", guide.replace(b"\r\n", b""))
        self.assertFalse(guide.startswith(b"\xef\xbb\xbf"))
        for topic in ("WinLIRC", "Режим настройки", "Subs=", "SENDKEY", "%APPDATA%\\Kivra", "shell:startup",
                      "При удержании", "Задержка перед повтором, мс", "Период повтора, мс",
                      "Спрашивать перед выключением", "Light Alloy", "MIT"):
            self.assertIn(topic, text)

    def test_executable_names_the_version_of_the_about_window_and_the_archive(self):
        with zipfile.ZipFile(archive_path) as archive:
            exe = archive.extract(FOLDER + "Kivra.exe", os.path.join(OUT_DIR, "unpacked"))
        numbers, strings, translation = version_resource(exe)
        major, minor, patch = (re.match(r"(\d+)\.(\d+)(?:\.(\d+))?", VERSION).groups())
        self.assertEqual(numbers, (int(major), int(minor), int(patch or 0), 0))
        with open(exe, "rb") as image:
            self.assertIn(b'name="Kivra" version="%d.%d.%d.%d"' % numbers, image.read(), "the manifest's version")
        self.assertEqual(translation, (0x0419, 1251))
        texts = strings["041904E3"]
        self.assertEqual(texts["FileVersion"], VERSION)
        self.assertEqual(texts["ProductVersion"], VERSION)
        self.assertEqual(texts["ProductName"], "Kivra")
        self.assertEqual(texts["OriginalFilename"], "Kivra.exe")
        self.assertRegex(texts["FileDescription"], "^Kivra — [а-яА-Я ]+WinLIRC$")
        self.assertRegex(texts["LegalCopyright"], "^© \\d{4} Авторы Kivra$")
        self.assertIn("MIT", texts["Comments"])


class UnpackedKivraTest(KivraTestCase):
    def test_unpacked_kivra_connects_opens_the_sample_menu_and_takes_the_sample_skin(self):
        with zipfile.ZipFile(archive_path) as archive:
            archive.extractall(self.dir)
        self.write_bindings({1: "MENU", 23: "BACK"})
        folder = self.wine.windows_path(os.path.join(self.dir, FOLDER.rstrip("/")))
        self.write_settings(isSkinned=1, MenuPath=folder + "\\Kivra.mnu",
                            interface={"SkinPath": folder, "Skin": "Cinema"})
        self.start_kivra()
        self.wait_connected()
        self.assertTrue(self.has_control("версия " + VERSION, ABOUT_TITLE))

        self.press("MENU")
        left, top, right, bottom = self.wait_for_popup()
        # Eight items of 32 points (43 pixels at 96 DPI) and a separator: the sample menu, not
        # the empty menu of a file that was not read.
        self.assertGreater(bottom - top, 8 * 43)
        self.press("BACK")
        self.wait_for_popup(open_=False)

        self.stop_kivra()
        self.assertEqual(self.read_settings()["Interface"]["Skin"], "Cinema", "the sample skin was taken")


if __name__ == "__main__":
    kivra_e2e.main()
