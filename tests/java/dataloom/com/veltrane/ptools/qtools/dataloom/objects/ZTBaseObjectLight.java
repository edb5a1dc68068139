package com.veltrane.ptools.qtools.dataloom.objects;

import java.io.Serializable;

/** An object of a project: its name and the location of its file. */
public class ZTBaseObjectLight implements Serializable {
    private static final long serialVersionUID = 1L;
    public String name;
    public String file_loc;

    public ZTBaseObjectLight(String name, String fileLoc) {
        this.name = name;
        this.file_loc = fileLoc;
    }
}
