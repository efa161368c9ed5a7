package android.graphics;

// Stand-in for the phone's point class: the core reads its two int fields.
public class Point {
    public int x;
    public int y;

    public Point(int x, int y) {
        this.x = x;
        this.y = y;
    }
}
