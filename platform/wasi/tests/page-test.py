#!/usr/bin/env python3
"""The web page in a real browser: headless Chromium driven by Selenium.

    page-test.py SITE KALENDO ROWS

SITE is the page's folder, served here from a local server; KALENDO is the
Linux build, whose bytes and exit status every answer must match; ROWS is the
program that writes the process table's rows. Every row without an
environment (the page has none) runs through its link, index.html?arg=TEXT
with TEXT percent-encoded; a few run through the form, typed and sent with
Enter or the button. The page must take the keyboard at load, wait without an
argument, keep answering once its server has gone, and fetch nothing from
any other host. Needs chromium, chromium-driver and python3-selenium.
"""

import functools
import http.server
import json
import os
import subprocess
import sys
import threading
import urllib.parse

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_browser import browser  # noqa: E402


def process_rows(program):
    """(name, arguments, has environment) of every row, the arguments as bytes."""
    rows = []
    for line in subprocess.run([program], check=True, capture_output=True).stdout.decode().splitlines():
        name, arguments, environment, _ = line.split("\t")
        texts = [bytes.fromhex(each[1:]) for each in arguments.split(",") if each]
        rows.append((name, texts, bool(environment)))
    return rows


def link_for(argument):
    """The page's link for Argument (bytes): every byte percent-encoded."""
    return "?arg=" + "".join(f"%{byte:02X}" for byte in argument)


class Site(http.server.SimpleHTTPRequestHandler):
    """The page's folder, every request kept in Requested."""

    requested = []

    def log_message(self, *arguments):
        Site.requested.append(self.path)


def shown(driver, answers):
    """What the page shows once its answer number Answers is there."""
    WebDriverWait(driver, 20).until(
        lambda page: page.find_element(By.ID, "output").get_attribute("data-answers") == str(answers))
    return driver.execute_script(
        "const output = document.getElementById('output');"
        "return [Array.from(output.textContent, (c) => c.charCodeAt(0)),"
        "        document.getElementById('status').value,"
        "        document.getElementById('errors').textContent];")


def expected(kalendo, arguments):
    done = subprocess.run([kalendo, *arguments], capture_output=True, env={})
    return list(done.stdout), str(done.returncode)


def main(site, kalendo, rows_program):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Site, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    driver = browser()
    failures = []

    def check(name, got, arguments):
        bytes_shown, status, errors = got
        want_bytes, want_status = expected(kalendo, arguments)
        if bytes_shown != want_bytes or status != want_status or errors:
            failures.append(f"{name}: showed {bytes(bytes_shown)!r} with status {status}"
                            f" (standard error {errors!r}); the Linux build wrote"
                            f" {bytes(want_bytes)!r} with status {want_status}")

    try:
        # Without an argument the page waits, the field taking the keyboard.
        driver.get(base)
        WebDriverWait(driver, 20).until(lambda page: page.execute_script(
            "return document.activeElement && document.activeElement.id === 'argument'"))
        if driver.find_element(By.ID, "output").text or driver.find_element(By.ID, "status").text:
            failures.append("without an argument the page answered")
        for attribute, element in (("lang", "html"), ("aria-live", "#output")):
            if not driver.find_element(By.CSS_SELECTOR, element).get_attribute(attribute):
                failures.append(f"{element} has no {attribute}")
        if driver.find_element(By.CSS_SELECTOR, "label[for=argument]").text != "KALENDO":
            failures.append("the field's label is not KALENDO")

        linked = 0
        for name, arguments, has_environment in process_rows(rows_program):
            if has_environment:
                continue
            driver.get(base + link_for(b" ".join(arguments)))
            check("link " + name, shown(driver, 1), arguments)
            linked += 1

        # The form: typed, sent with Enter or the button, the link following it;
        # each a fresh run of the module already compiled.
        driver.get(base)
        typed = [("05/02/1990", Keys.ENTER), ("12-25-1990", None), ("/h", Keys.ENTER),
                 ("5/2/1990", Keys.ENTER), ("   05/02/1990", None), ("01/05/+ 99", Keys.ENTER)]
        for answers, (text, key) in enumerate(typed, start=1):
            field = driver.find_element(By.ID, "argument")
            field.clear()
            field.send_keys(text)
            if key:
                field.send_keys(key)
            else:
                driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
            check("form " + repr(text), shown(driver, answers), [text])
            query = urllib.parse.urlsplit(driver.current_url).query
            if not query.startswith("arg=") or \
                    urllib.parse.unquote_to_bytes(query[len("arg="):]) != text.encode():
                failures.append(f"form {text!r}: the link became ?{query}")

        # Once loaded, the page answers with its server gone.
        server.shutdown()
        server.server_close()
        field = driver.find_element(By.ID, "argument")
        field.clear()
        field.send_keys("03/01/2100", Keys.ENTER)
        check("offline", shown(driver, len(typed) + 1), ["03/01/2100"])

        # Every request over the network, the browser's own pages (chrome:) apart.
        hosts = set()
        for entry in driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                url = urllib.parse.urlsplit(message["params"]["request"]["url"])
                if url.scheme not in ("chrome", "data"):
                    hosts.add(f"{url.scheme}://{url.netloc}")
        if hosts - {f"http://127.0.0.1:{server.server_address[1]}"}:
            failures.append(f"the page fetched from {sorted(hosts)}")
        requested = sorted({path.split("?")[0] for path in Site.requested})
    finally:
        driver.quit()

    for failure in failures:
        print(failure)
    print(f"the page: {linked} rows through their links, {len(typed)} through the form and one"
          f" offline, against {kalendo}; fetched {', '.join(requested)} from its own host only"
          if not failures else f"the page: {len(failures)} failures")
    return not failures


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(0 if main(*sys.argv[1:]) else 1)
