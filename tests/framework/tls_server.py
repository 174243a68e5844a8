#!/usr/bin/env python3
"""HTTPS server for the download tests, on a free loopback port.

Usage: tls_server.py CERT KEY. Prints the port on the first line of standard
output, then serves until it is terminated:
  /file/N  N bytes of the pattern byte(i) = i % 251, with a Content-Length
  anything else  404
"""
import http.server
import ssl
import sys


def pattern(n):
    block = bytes(i % 251 for i in range(251))
    return (block * (n // 251 + 1))[:n]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/file/"):
            try:
                size = int(self.path[len("/file/"):])
            except ValueError:
                size = -1
            if 0 <= size <= 50_000_000:
                body = pattern(size)
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
        self.send_error(404)

    def log_message(self, *args):
        pass


def main():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
