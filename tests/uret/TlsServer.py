"""Serves HTTPS on loopback with the certificate and the key named, on the port named or any, and prints its port.

Some paths lead elsewhere, and what is posted to "/" is answered with itself. As the maker's servers, "/tracking.cfg"
names "/events" here, where each upload is answered and printed as a JSON list of its events, each as the account id
that it carries and its name.
"""

import base64
import errno
import http.server
import json
import ssl
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path in REDIRECTIONS:
            self.send_response(302)
            self.send_header("Location", REDIRECTIONS[self.path])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path == "/tracking.cfg":
            self.answer(f"Version = 2\nTrackingServiceURL = https://localhost:{self.server.server_port}/events\n")
            return
        self.answer("secure")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if self.path in POST_REDIRECTIONS:
            self.send_response(POST_REDIRECTIONS[self.path])
            self.send_header("Location", "/")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path == "/events":
            events = json.loads(base64.b64decode(body.decode().removeprefix("ip=1&data=")))
            print(json.dumps([[event["properties"].get("URET account id", ""), event["event"]] for event in events]),
                  flush=True)
            self.answer("1")
            return
        self.answer("posted " + body.decode())

    def answer(self, text):
        self.send_response(200)
        self.send_header("Content-Length", str(len(text.encode())))
        self.end_headers()
        self.wfile.write(text.encode())

    def log_message(self, *arguments):
        pass


REDIRECTIONS = {"/moved": "/", "/to-plain": "http://127.0.0.1:1/"}
# The status for each path, all leading to "/".
POST_REDIRECTIONS = {"/moved": 302, "/moved-for-good": 301, "/kept": 307, "/see-other": 303}


def bind(port):
    """A fixed port may still be held by another run of the tests for a while."""
    for _ in range(120):
        try:
            return http.server.HTTPServer(("127.0.0.1", port), Handler)
        except OSError as error:
            if error.errno != errno.EADDRINUSE:
                raise
            time.sleep(0.5)
    return http.server.HTTPServer(("127.0.0.1", port), Handler)


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server = bind(int(sys.argv[3]) if len(sys.argv) > 3 else 0)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_port, flush=True)
server.serve_forever()
