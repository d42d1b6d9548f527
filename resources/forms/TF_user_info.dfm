object F_user_info: TF_user_info
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = '添加用户'
  ClientHeight = 233
  ClientWidth = 289
  Color = clBtnFace
  OldCreateOrder = False
  Position = poDesktopCenter
  OnClose = FormClose
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 24
    Top = 20
    Width = 48
    Height = 13
    Caption = '用户名'
  end
  object Label2: TLabel
    Left = 24
    Top = 52
    Width = 48
    Height = 13
    Caption = '密码'
  end
  object Label3: TLabel
    Left = 24
    Top = 84
    Width = 48
    Height = 13
    Caption = '确认密码'
  end
  object Label4: TLabel
    Left = 24
    Top = 116
    Width = 48
    Height = 13
    Caption = '权限'
  end
  object Label5: TLabel
    Left = 24
    Top = 148
    Width = 48
    Height = 13
    Caption = '备注'
  end
  object DBEdit1: TDBEdit
    Left = 96
    Top = 16
    Width = 169
    Height = 21
    DataField = '用户名'
    DataSource = DataModule1.DataSource6
    TabOrder = 0
  end
  object DBEdit2: TDBEdit
    Left = 96
    Top = 48
    Width = 169
    Height = 21
    DataField = '密码'
    DataSource = DataModule1.DataSource6
    PasswordChar = '*'
    TabOrder = 1
  end
  object Edit1: TEdit
    Left = 96
    Top = 80
    Width = 169
    Height = 21
    PasswordChar = '*'
    TabOrder = 2
  end
  object DBComboBox1: TDBComboBox
    Left = 96
    Top = 112
    Width = 169
    Height = 21
    DataField = '权限'
    DataSource = DataModule1.DataSource6
    ItemHeight = 13
    Items.Strings = (
      '计算机管理员'
      '操作员'
      '浏览员')
    TabOrder = 3
    OnClick = DBComboBox1Click
  end
  object DBEdit5: TDBEdit
    Left = 96
    Top = 144
    Width = 169
    Height = 21
    DataField = '备注'
    DataSource = DataModule1.DataSource6
    TabOrder = 4
  end
  object BitBtn1: TBitBtn
    Left = 56
    Top = 192
    Width = 75
    Height = 25
    Caption = '确定'
    TabOrder = 5
    OnClick = BitBtn1Click
  end
  object BitBtn3: TBitBtn
    Left = 56
    Top = 192
    Width = 75
    Height = 25
    Caption = '确定'
    TabOrder = 6
    Visible = False
    OnClick = BitBtn3Click
  end
  object BitBtn2: TBitBtn
    Left = 160
    Top = 192
    Width = 75
    Height = 25
    Cancel = True
    Caption = '取消'
    TabOrder = 7
    OnClick = BitBtn2Click
  end
end
