"""Drives the installed plug-in, which KeywordsTest.cpp holds open, through its test-automation server."""

import pathlib
import socket
import unittest
import xmlrpc.client

ADDRESS = ("127.0.0.1", 8271)
USER_FOLDER = pathlib.Path.home() / "Documents/Quorvel/Vantrel"
MIX = "M3"
PLACEHOLDER = "D33"


class NobodyListens(unittest.TestCase):
    def test_the_port_is_closed(self):
        self.assertRaises(ConnectionRefusedError, socket.create_connection, ADDRESS)


class Keywords(unittest.TestCase):
    def answer(self, keyword, *arguments):
        self.unused.discard(keyword)
        return self.server.run_keyword(keyword, list(arguments))

    def do(self, keyword, *arguments):
        answer = self.answer(keyword, *arguments)
        self.assertEqual(answer["status"], "PASS", (keyword, answer))
        return answer["return"]

    def expect(self, result, keyword, *arguments):
        self.assertEqual(self.do(keyword, *arguments), result, keyword)

    def expect_failure(self, error, keyword, *arguments):
        self.assertEqual(self.answer(keyword, *arguments), {"status": "FAIL", "error": error, "return": ""})

    def test_every_keyword(self):
        self.server = self.enterContext(xmlrpc.client.ServerProxy("http://%s:%d" % ADDRESS))
        self.unused = set(self.server.get_keyword_names())
        self.assertEqual(len(self.unused), 29)

        self.check_product()
        self.check_factory_presets()
        self.check_parameters()
        self.check_user_presets()
        self.check_compare_slots()
        self.assertEqual(self.unused, set())

        # For the host to see.
        self.do("Set Float Parameter Value", MIX, 0.125)

    def check_product(self):
        self.expect("Vantrel 1.6.3 (R22)", "Get Version")
        self.assertEqual(
            self.server.get_keyword_documentation("__intro__"),
            "This is the documentation for the keywords of ``Vantrel 1.6.3 (R22)``",
        )
        for percent in (150, 130):
            self.do("Set View Size Percent", percent)
            self.expect(150, "Get View Size Percent")

    def check_factory_presets(self):
        self.do("Load Factory Preset", "Wormhole")
        self.expect(True, "Is Current Preset Factory")
        self.expect(False, "Delete Current Preset")
        self.expect(True, "Next Preset")
        self.expect("Classic Ping Pong", "Get Current Preset Name")
        self.expect(True, "Previous Preset")
        self.expect("Wormhole", "Get Current Preset Name")

        self.expect(32, "Get Preset Count")
        self.expect("Clouds", "Get Preset Name", 31)
        self.expect_failure("Failed to find preset at index -1", "Get Preset Name", -1)
        self.expect(True, "Is Factory Preset In Database", "Relay")
        self.expect(False, "Is Factory Preset In Database", "../Vantrel/Relay")
        self.expect_failure("Preset file missing. Database rescan complete.", "Load Factory Preset", "Unknown")

        self.do("Load First Factory Preset")
        self.expect("INIT - Vantrel", "Get Current Preset Name")

    def check_parameters(self):
        self.do("Set Float Parameter Value", MIX.lower(), 0.25)
        self.expect(0.25, "Get Float Parameter Value", MIX)
        for value in (float("nan"), float("inf")):
            self.expect_failure("The value for parameter M3 is not finite", "Set Float Parameter Value", MIX, value)
        self.do("Set Float Parameter Last Loaded Value", MIX)
        self.expect(0.5, "Get Float Parameter Value", MIX)

        self.do("Set Bool Parameter Value", PLACEHOLDER, True)
        self.expect(True, "Get Bool Parameter Value", PLACEHOLDER)
        self.do("Set Bool Parameter Last Loaded Value", PLACEHOLDER)
        self.expect(False, "Get Bool Parameter Value", PLACEHOLDER)

        self.expect_failure("Failed to find parameter D33", "Get Float Parameter Value", PLACEHOLDER)
        self.expect_failure("Failed to find parameter M3", "Set Int Parameter Value", MIX, 1)
        self.expect_failure("Failed to find parameter M3", "Set Int Parameter Last Loaded Value", MIX)
        self.expect_failure("Failed to find parameter M3", "Get Int Parameter Value", MIX)

    def check_user_presets(self):
        for name in ("", "../Outside", str(pathlib.Path.home() / "Outside")):
            self.expect_failure("Failed to save preset: " + name, "Save Preset As", name)
            self.expect_failure("Failed to load user preset: " + name, "Load User Preset", name)

        self.do("Set Float Parameter Value", MIX, 0.75)
        self.do("Save Preset As", "Mine")
        self.assertEqual(list(pathlib.Path.home().rglob("*.qvfx")), [USER_FOLDER / "Mine.qvfx"])
        self.expect(True, "Rescan Presets")
        self.expect(True, "Is User Preset In Database", "Mine")

        self.do("Load First Factory Preset")
        self.do("Load User Preset", "Mine")
        self.expect(0.75, "Get Float Parameter Value", MIX)
        self.expect(False, "Is Current Preset Factory")

        self.expect(True, "Delete Current Preset")
        self.expect(False, "Is User Preset In Database", "Mine")
        self.assertFalse((USER_FOLDER / "Mine.qvfx").exists())

    def check_compare_slots(self):
        self.do("Load First Factory Preset")
        self.expect(True, "Is Current Slot A")
        self.expect(True, "Copy AB or BA")
        self.do("Set Float Parameter Value", MIX, 1)
        for in_a, mix in ((False, 0.5), (True, 1)):
            self.do("Toggle AB")
            self.expect(in_a, "Is Current Slot A")
            self.expect(mix, "Get Float Parameter Value", MIX)


unittest.main()
