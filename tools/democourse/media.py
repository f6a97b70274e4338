"""Videos, narrations and pictures of the demo course, drawn and spoken by the project."""

import math
import os
import subprocess

from PIL import Image, ImageDraw, ImageFont

W, H, FPS, SECONDS = 320, 240, 10, 5
FONT_PATHS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]
BLUE, INK, AMBER, GREEN = (31, 78, 121), (29, 43, 58), (242, 177, 52), (76, 175, 125)


def font(size, bold=False):
    path = FONT_PATHS[1 if bold else 0]
    try:
        return ImageFont.truetype(path, size)
    except OSError:
        return ImageFont.load_default()


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def speak(text, path):
    run(["espeak-ng", "-v", "en", "-s", "150", "-w", path, text])


def frame(kind, t, title, subtitle):
    """One frame of an animated figure at time t (0 to 1)."""
    img = Image.new("RGB", (W, H), (12, 30, 48))
    d = ImageDraw.Draw(img)
    d.text((12, 10), title, font=font(15, True), fill=(255, 255, 255))
    d.text((12, 32), subtitle, font=font(11), fill=(170, 196, 220))
    cx, cy = W // 2, 140
    if kind == 0:  # a sine wave travelling across an oscilloscope grid
        for x in range(20, W - 20, 20):
            d.line([(x, 70), (x, 210)], fill=(30, 60, 80))
        for y in range(70, 211, 20):
            d.line([(20, y), (W - 20, y)], fill=(30, 60, 80))
        pts = [(x, cy - 55 * math.sin(2 * math.pi * (x / 140.0 - 2 * t))) for x in range(20, W - 20)]
        d.line(pts, fill=AMBER, width=3)
    elif kind == 1:  # a rotor turning inside a stator
        d.ellipse([cx - 70, cy - 70, cx + 70, cy + 70], outline=(150, 170, 190), width=6)
        for k in range(3):
            a = 2 * math.pi * (t * 2 + k / 3.0)
            d.line([(cx, cy), (cx + 55 * math.cos(a), cy + 55 * math.sin(a))], fill=AMBER, width=8)
        d.ellipse([cx - 10, cy - 10, cx + 10, cy + 10], fill=(220, 220, 220))
    else:  # a relay coil pulling its armature and lighting a lamp
        closed = (t * 4) % 2 > 1
        d.rectangle([60, 100, 120, 190], outline=(200, 120, 60), width=4)
        for y in range(105, 186, 8):
            d.line([(60, y), (120, y + 4)], fill=(200, 120, 60), width=2)
        end = (175, 120) if closed else (185, 95)
        d.line([(130, 130), end], fill=(220, 220, 220), width=5)
        d.ellipse([230, 100, 280, 150], fill=AMBER if closed else (60, 60, 60),
                  outline=(220, 220, 220), width=3)
        d.text((226, 160), "ON" if closed else "OFF", font=font(13, True), fill=(255, 255, 255))
    # progress bar
    d.rectangle([12, H - 14, 12 + (W - 24) * t, H - 8], fill=GREEN)
    return img


def video(path, kind, title, subtitle, narration, tmp):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = os.path.join(tmp, "frames")
    os.makedirs(frames, exist_ok=True)
    n = FPS * SECONDS
    for i in range(n):
        frame(kind, i / float(n - 1), title, subtitle).save(os.path.join(frames, "f%03d.png" % i))
    voice = os.path.join(tmp, "voice.wav")
    speak(narration, voice)
    run(["ffmpeg", "-y", "-loglevel", "error", "-framerate", str(FPS),
         "-i", os.path.join(frames, "f%03d.png"), "-i", voice,
         "-filter_complex", "[1:a]apad,atrim=0:%d[a]" % SECONDS, "-map", "0:v", "-map", "[a]",
         "-t", str(SECONDS), "-c:v", "mpeg4", "-q:v", "5", "-pix_fmt", "yuv420p",
         "-c:a", "pcm_s16le", "-ar", "22050", "-ac", "1",
         "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", path])


def picture(path, module, title):
    """A popup picture: a labelled schematic of a simple circuit."""
    img = Image.new("RGB", (400, 300), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 399, 299], outline=BLUE, width=3)
    d.text((16, 12), "Figure %d.1" % module, font=font(16, True), fill=BLUE)
    d.text((16, 36), title, font=font(12), fill=INK)
    # battery, resistor and lamp in a loop
    d.line([(60, 110), (340, 110), (340, 250), (60, 250), (60, 110)], fill=INK, width=3)
    d.rectangle([40, 160, 80, 200], fill=(255, 255, 255))
    d.line([(44, 170), (76, 170)], fill=INK, width=4)
    d.line([(52, 186), (68, 186)], fill=INK, width=4)
    d.text((88, 168), "12 V", font=font(12), fill=INK)
    d.rectangle([170, 100, 230, 120], fill=(255, 255, 255), outline=INK, width=3)
    d.text((180, 76), "R = %d Ω" % (module * 10), font=font(12), fill=INK)
    d.ellipse([320, 160, 360, 200], fill=(255, 240, 170), outline=INK, width=3)
    d.line([(326, 166), (354, 194)], fill=INK, width=2)
    d.line([(354, 166), (326, 194)], fill=INK, width=2)
    d.text((250, 206), "Lamp", font=font(12), fill=INK)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=False)


def diagram(path, module, number, title):
    """A page's own figure: a measured curve on a grid, different for every page."""
    img = Image.new("RGB", (320, 180), (250, 251, 252))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 319, 179], outline=(200, 210, 220))
    for x in range(40, 320, 40):
        d.line([(x, 30), (x, 160)], fill=(226, 232, 238))
    for y in range(30, 170, 26):
        d.line([(20, y), (300, y)], fill=(226, 232, 238))
    d.line([(20, 95), (300, 95)], fill=INK, width=1)
    cycles, damping = 1 + number % 3, 0.15 * (module % 4)
    points = [(20 + x, 95 - 55 * math.exp(-damping * x / 70) * math.sin(2 * math.pi * cycles * x / 280))
              for x in range(0, 281, 2)]
    d.line(points, fill=BLUE, width=2)
    d.text((10, 8), "Fig. %d.%d  %s" % (module, number, title[:34]), font=font(11, True), fill=INK)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=False)


def badge(path):
    """The course's small mark, at the foot of every ordinary page."""
    img = Image.new("RGB", (48, 48), BLUE)
    d = ImageDraw.Draw(img)
    d.ellipse([8, 8, 40, 40], outline=(255, 255, 255), width=3)
    d.line([(16, 30), (24, 16), (32, 30)], fill=AMBER, width=3)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=False)


def build_all(root, modules, course_title, tmp):
    badge(os.path.join(root, "badge.png"))
    video(os.path.join(root, "zr", "title.avi"), 0, course_title, "Welcome to the course",
          "Welcome to %s." % course_title, tmp)
    for i, m in enumerate(modules, 1):
        folder = os.path.join(root, "c%02d" % i)
        video(os.path.join(folder, "fig%02d01.avi" % i), i % 3, "Module %d" % i, m[0][:40],
              m[0] + ".", tmp)
        os.makedirs(folder, exist_ok=True)
        speak("Module %d. %s. %s" % (i, m[0], m[1]), os.path.join(folder, "v%02dintro.wav" % i))
        picture(os.path.join(folder, "pic1.png"), i, m[0])
        for number, (page_title, _) in enumerate(m[3], 3):
            diagram(os.path.join(folder, "d%02d%02d.png" % (i, number)), i, number, page_title)
