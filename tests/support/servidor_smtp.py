"""SMTP server on loopback for the mail tests (aiosmtpd).

Prints "PUERTO <n>" once it listens on 127.0.0.1, keeps every message it
accepts in the folder given (msg-N.eml: the message as received; msg-N.env:
the envelope sender, then one recipient per line; msg-N.dir: the From and To
headers as Python's standard mail parser reads them, one mailbox a line,
"From" or "To", the display name and the address separated by tabs), notes
each login attempt in auth.log (user and outcome, never the password) and
stops when its standard input is closed. With --tls-al-conectar the server
talks TLS from the first byte (as on port 465) instead of offering STARTTLS.
"""
import argparse
import asyncio
import email.parser
import email.policy
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Manejador:
    def __init__(self, carpeta, rechazar):
        self.carpeta = carpeta
        self.rechazar = set(rechazar)
        self.n = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.rechazar:
            return "550 5.1.1 No such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        base = os.path.join(self.carpeta, "msg-%d" % self.n)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or b"")
        with open(base + ".env", "w") as f:
            f.write("\n".join([envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
        mensaje = email.parser.BytesParser(policy=email.policy.default).parsebytes(
            envelope.original_content or b"")
        with open(base + ".dir", "w", encoding="utf-8") as f:
            for campo in ("From", "To"):
                encabezado = mensaje[campo]
                for d in (encabezado.addresses if encabezado is not None else ()):
                    f.write("%s\t%s\t%s\n" % (campo, d.display_name, d.addr_spec))
        return "250 2.0.0 OK queued"


def autenticador(usuario, clave, carpeta):
    def comprobar(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == usuario.encode()
              and auth_data.password == clave.encode())
        login = auth_data.login.decode(errors="replace") if isinstance(auth_data, LoginPassword) else "?"
        with open(os.path.join(carpeta, "auth.log"), "a") as f:
            f.write("%s %s %s\n" % ("OK" if ok else "FALLO", mechanism, login))
        return AuthResult(success=ok, handled=False)
    return comprobar


async def principal(a):
    contexto = None
    if a.cert:
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(a.cert, a.clave_privada)
    manejador = Manejador(a.carpeta, a.rechazar)
    aut = autenticador(a.usuario, a.password, a.carpeta) if a.usuario else None
    # TLS from the first byte: the whole session is already private, so no
    # STARTTLS is offered and the login is taken at once.
    directo = a.tls_al_conectar and contexto is not None
    if directo:
        warnings.simplefilter("ignore")

    def fabrica():
        return SMTP(manejador, hostname="prueba.local",
                    tls_context=None if directo else contexto,
                    require_starttls=contexto is not None and not directo, authenticator=aut,
                    auth_required=aut is not None,
                    auth_require_tls=contexto is not None and not directo)

    bucle = asyncio.get_running_loop()
    servidor = await bucle.create_server(fabrica, host="127.0.0.1", port=0,
                                         ssl=contexto if directo else None)
    print("PUERTO", servidor.sockets[0].getsockname()[1], flush=True)
    await bucle.run_in_executor(None, sys.stdin.buffer.read)
    servidor.close()
    await servidor.wait_closed()


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--carpeta", required=True)
    p.add_argument("--cert")
    p.add_argument("--clave-privada")
    p.add_argument("--usuario")
    p.add_argument("--password")
    p.add_argument("--rechazar", action="append", default=[])
    p.add_argument("--tls-al-conectar", action="store_true")
    asyncio.run(principal(p.parse_args()))
