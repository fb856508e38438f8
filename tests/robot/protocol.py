"""Talks to the sample keywords of ServerTest.cpp, on the port that the variable PORT names."""

import http.client
import os
import socket
import struct
import unittest
import xmlrpc.client

ADDRESS = ("127.0.0.1", int(os.environ["PORT"]))


def proxy():
    return xmlrpc.client.ServerProxy("http://%s:%d/any/path" % ADDRESS)


class Keywords(unittest.TestCase):
    def setUp(self):
        self.server = self.enterContext(proxy())

    def test_describes_its_keywords(self):
        server = self.server
        self.assertEqual(
            server.get_keyword_names(), ["Fail", "Halve", "Is True", "Negate", "Pause", "Repeat", "do nothing"]
        )
        self.assertEqual(server.get_keyword_arguments("Repeat"), ["Text", "arg2"])
        self.assertEqual(server.get_keyword_arguments("Halve"), ["Number"])
        self.assertEqual(server.get_keyword_documentation("Repeat"), "Arguments: string bool\n\nRepeats a text")
        self.assertEqual(server.get_keyword_documentation("Fail"), "Arguments: \n\nFails")
        self.assertEqual(server.get_keyword_documentation("__intro__"), "Welcome")
        self.assertEqual(len(server.get_keyword_documentation("__init__")), 670)

    def test_runs_keywords(self):
        for name, arguments, result in [
            ("Repeat", ["<é & ü>", True], "<é & ü><é & ü>"),
            ("Halve", [1], 0.5),
            ("Halve", [2.0**-40, "extra", xmlrpc.client.Binary(b"extra")], 2.0**-41),
            ("Negate", [7], -7),
            ("Is True", [], True),
            ("do nothing", [], ""),
        ]:
            answer = self.server.run_keyword(name, arguments)
            self.assertEqual(list(answer.items()), [("status", "PASS"), ("return", result)])
            self.assertIs(type(answer["return"]), type(result))

    def test_reports_a_failed_keyword_in_its_result(self):
        for name, arguments, error in [
            ("Fail", [], "^a <bad> .* day$"),
            ("Negate", [1.0], "^Parameter conversion error: not an int at idx=0$"),
            ("Repeat", [1, "both wrong"], "^Parameter conversion error: not a bool at idx=1$"),
            ("Repeat", ["one missing"], "^Parameter conversion error: not a bool at idx=1$"),
        ]:
            answer = self.server.run_keyword(name, arguments)
            self.assertEqual((answer["status"], answer["return"]), ("FAIL", ""))
            self.assertRegex(answer["error"], error)

    def test_answers_a_wrong_call_with_a_fault(self):
        for method, params, code, text in [
            ("run_keyword", ("Halve", ["1"]), -32401, ""),
            ("run_keyword", ("Repeat", [1, True]), -32401, ""),
            ("run_keyword", ("halve", []), -32601, "Unknown method name: halve"),
            ("run_keyword", ("Halve",), -32602, "Invalid argument type. Parameters are not an array!"),
            ("run_keyword", (), -32602, "Invalid argument type. Keyword name must be a string: "),
            ("get_keyword_arguments", (1,), -32602, "Invalid argument type. Keyword name must a string: "),
            ("get_keyword_arguments", ("__init__",), -32601, "Unknown keyword name: __init__"),
            ("stop_remote_server", (), -32601, ""),
        ]:
            with self.assertRaises(xmlrpc.client.Fault) as raised:
                getattr(self.server, method)(*params)
            self.assertEqual(raised.exception.faultCode, code)
            self.assertIn(text, raised.exception.faultString)

    def run_batch(self, calls):
        """Runs every call of a batch, sending again those that the server had no time to start."""
        outcomes = []
        while calls:
            answers = self.server.system.multicall(calls)
            started = next((i for i, a in enumerate(answers) if isinstance(a, dict) and a["faultCode"] == -32000), None)
            outcomes += answers[:started]
            calls = calls[len(answers[:started]) :]
        return outcomes

    def test_offers_introspection_and_multicall(self):
        self.assertIn("run_keyword", self.server.system.listMethods())
        self.assertEqual(self.server.system.methodHelp("run_keyword"), "Run a keyword")
        unknown, negated = self.run_batch(
            [{"methodName": "run_keyword", "params": params} for params in (["Unknown", []], ["Negate", [1]])]
        )
        self.assertIn("faultCode", unknown)
        self.assertEqual(negated, [{"status": "PASS", "return": -1}])

    def test_runs_a_bounded_batch_to_a_bounded_answer(self):
        def batch(count, method, *params):
            calls = xmlrpc.client.MultiCall(self.server)
            for _ in range(count):
                getattr(calls, method)(*params)
            return calls

        names = self.run_batch([{"methodName": "get_keyword_names", "params": []}] * 16)
        self.assertEqual(len(names), 16)
        self.assertTrue(all(isinstance(answer, list) for answer in names))
        # The first call of a batch always runs, and this one's answer alone is over the cap.
        overlong = batch(1, "run_keyword", "Repeat", ["x" * 600_000, True])
        overlong.run_keyword("Negate", [1])
        for calls in [batch(17, "get_keyword_names"), overlong]:
            with self.assertRaises(xmlrpc.client.Fault) as raised:
                calls()
            self.assertEqual(raised.exception.faultCode, -32600)
        with self.assertRaises(xmlrpc.client.Fault) as raised:
            self.server.run_keyword("Repeat", ["x" * 600_000, True])
        self.assertEqual(raised.exception.faultCode, -32600)
        self.assertEqual(self.server.run_keyword("Repeat", ["x" * 400_000, True])["return"], "x" * 800_000)

    def test_quotes_only_the_start_of_what_it_cannot_take(self):
        huge = "<" * 200_000
        for method, params, start in [
            ("get_keyword_documentation", ([huge],), "Invalid argument type. Keyword name must be a string: <value>"),
            ("get_keyword_arguments", (list(range(30_000)),), "Invalid argument type. Keyword name must a string: "),
            ("run_keyword", (huge, []), "Unknown method name: <<<"),
            ("get_keyword_documentation", (huge,), "Unknown keyword name: <<<"),
            ("y" * 800_000, (), "Method not found: yyy"),
        ]:
            with self.assertRaises(xmlrpc.client.Fault) as raised:
                getattr(self.server, method)(*params)
            self.assertTrue(raised.exception.faultString.startswith(start), raised.exception.faultString[:100])
            self.assertLess(len(raised.exception.faultString), 200)
            self.assertTrue(raised.exception.faultString.endswith("..."))

    def test_a_batch_starts_no_call_once_the_servers_time_is_spent(self):
        # Each call takes 4 ms of the 10 ms that the test lends the server at a time.
        calls = [{"methodName": "run_keyword", "params": ["Pause", [4]]}] * 16
        while calls:
            outcomes = self.server.system.multicall(calls)
            started = [outcome for outcome in outcomes if isinstance(outcome, list)]
            self.assertIn(len(started), range(1, 4))
            self.assertEqual(outcomes[: len(started)], [[{"status": "PASS", "return": ""}]] * len(started))
            for fault in outcomes[len(started) :]:
                self.assertEqual(fault["faultCode"], -32000)
                self.assertIn("call it again", fault["faultString"])
            calls = calls[len(started) :]

    def test_takes_only_zero_and_one_for_booleans(self):
        for text, result in [("0", "x"), (" 1 ", "xx")]:
            self.assertEqual(self.run_with_boolean(text)["return"], result)
        for text in ["2", "-1", "true", ""]:
            with self.assertRaises(xmlrpc.client.Fault) as raised:
                self.run_with_boolean(text)
            self.assertEqual(raised.exception.faultCode, -32600, text)

    def run_with_boolean(self, text):
        body = (
            "<methodCall><methodName>run_keyword</methodName><params>"
            "<param><value><string>Repeat</string></value></param>"
            "<param><value><array><data><value><string>x</string></value>"
            f"<value><boolean>{text}</boolean></value></data></array></value></param>"
            "</params></methodCall>"
        )
        connection = http.client.HTTPConnection(*ADDRESS)
        self.addCleanup(connection.close)
        connection.request("POST", "/RPC2", body, {"Content-Type": "text/xml"})
        return xmlrpc.client.loads(connection.getresponse().read())[0][0]


def call(value):
    return (
        "<methodCall><methodName>get_keyword_documentation</methodName>"
        f"<params><param><value>{value}</value></param></params></methodCall>"
    )


HOST = "Host: 127.0.0.1:%d\r\n" % ADDRESS[1]


def post(body, host=HOST):
    headers = f"{host}Content-Type: text/xml; charset=UTF-8\r\nContent-Length: {len(body)}\r\n"
    return f"POST / HTTP/1.1\r\n{headers}\r\n{body}"


class Transport(unittest.TestCase):
    def connect(self):
        return self.enterContext(socket.create_connection(ADDRESS))

    def response(self, client):
        response = http.client.HTTPResponse(client)
        response.begin()
        return response.status, response.read()

    def assert_serves(self, client):
        client.sendall(post(call("__intro__")).encode())
        self.assertEqual(xmlrpc.client.loads(self.response(client)[1])[0], ("Welcome",))

    def test_a_malformed_request_gets_a_fault_and_the_connection_goes_on(self):
        client = self.connect()
        for body, code in [
            ("", -32700),
            (call("__intro__")[:-3], -32700),
            ("<other/>", -32600),
            (call("<int>1x</int>"), -32600),
            (call("<complex>1</complex>"), -32600),
            ('<!DOCTYPE methodCall [<!ENTITY name "__intro__">]>' + call("&name;"), -32600),
            (call("<array><data><value>" * 5000 + "</value></data></array>" * 5000), -32600),
        ]:
            client.sendall(post(body).encode())
            with self.assertRaises(xmlrpc.client.Fault) as raised:
                xmlrpc.client.loads(self.response(client)[1])
            self.assertEqual(raised.exception.faultCode, code, body[:80])
            self.assert_serves(client)

    def test_refuses_what_is_no_xml_rpc(self):
        for request, status in [
            (f"GET / HTTP/1.1\r\n{HOST}\r\n", 405),
            (post(call("__intro__")).replace("text/xml", "text/plain"), 415),
            (f"POST / HTTP/1.1\r\n{HOST}Content-Type: text/xml\r\nContent-Length: 99999999999\r\n\r\n<", 413),
            ("\x00\x01 nonsense\r\n\r\n", 400),
        ]:
            client = self.connect()
            client.sendall(request.encode())
            self.assertEqual(self.response(client)[0], status)

    def test_serves_only_a_page_that_it_is_known_by(self):
        port = ADDRESS[1]
        for host, status in [
            (f"Host: localhost:{port}\r\n", 200),
            (f"Host: LocalHost:{port}\r\n", 200),
            (f"Host: attacker.example:{port}\r\n", 403),
            (f"Host: localhost.attacker.example:{port}\r\n", 403),
            (f"Host: 127.0.0.1:{port + 1}\r\n", 403),
            ("Host: 127.0.0.1\r\n", 403),
            (f"Host: 127.0.0.1:{port}\r\nHost: attacker.example\r\n", 403),
            ("", 403),
        ]:
            client = self.connect()
            client.sendall(post(call("__intro__"), host).encode())
            self.assertEqual(self.response(client)[0], status, host)

    def test_closes_the_connection_when_the_client_asks(self):
        client = self.connect()
        client.settimeout(60)
        client.sendall(post(call("__intro__")).replace("\r\n\r\n", "\r\nConnection: close\r\n\r\n", 1).encode())
        self.assertEqual(self.response(client)[0], 200)
        self.assertEqual(client.recv(1), b"")

    def test_stalled_and_vanished_clients_hold_nobody_up(self):
        request = post(call("__intro__")).encode()
        for _ in range(40):
            stalled = self.connect()
            stalled.sendall(request[:-20])
            with socket.create_connection(ADDRESS) as vanishing:
                vanishing.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                vanishing.sendall(request * 3)
            self.assert_serves(self.connect())
        stalled.sendall(request[-20:])
        self.assertIn(b"Welcome", self.response(stalled)[1])

    def test_listens_on_no_other_address(self):
        self.assertRaises(ConnectionRefusedError, socket.create_connection, ("127.0.0.2", ADDRESS[1]))


unittest.main()
