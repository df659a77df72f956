"""A throw-away certificate authority and a server certificate for 127.0.0.1 and localhost
signed by it (EC P-256, two days), made with the openssl command: the Python and shell side of
the recipe that QWTestSupport::TestAuthority follows for the C++ tests.

    make_authority.py DIRECTORY AUTHORITY-NAME

writes ca.pem, server.pem and server.key (and the files openssl needs on the way) into
DIRECTORY; on failure it exits with 1 and openssl's own output on standard error.
"""

import os
import subprocess
import sys


def make_authority(directory, name):
    """Makes the files in `directory` (created if missing); returns the paths of the CA, the
    certificate and the key. A failed openssl step raises subprocess.CalledProcessError."""
    os.makedirs(directory, exist_ok=True)
    d = lambda file: os.path.join(directory, file)
    with open(d("ext.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n")
    key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    for step in (
        ["req", "-x509", *key, "-keyout", d("ca.key"), "-out", d("ca.pem"), "-days", "2", "-subj", "/CN=" + name],
        ["req", *key, "-keyout", d("server.key"), "-out", d("server.csr"), "-subj", "/CN=127.0.0.1"],
        ["x509", "-req", "-in", d("server.csr"), "-CA", d("ca.pem"), "-CAkey", d("ca.key"), "-CAcreateserial",
         "-CAserial", d("ca.srl"), "-days", "2", "-extfile", d("ext.cnf"), "-out", d("server.pem")],
    ):
        subprocess.run(["openssl", *step], check=True, capture_output=True, timeout=30)
    return d("ca.pem"), d("server.pem"), d("server.key")


def main(argv):
    if len(argv) != 3:
        print("usage: make_authority.py DIRECTORY AUTHORITY-NAME", file=sys.stderr)
        return 2
    try:
        make_authority(argv[1], argv[2])
    except subprocess.CalledProcessError as err:
        sys.stderr.buffer.write(err.stdout + err.stderr)
        return 1
    except (OSError, subprocess.TimeoutExpired) as err:
        print(err, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
